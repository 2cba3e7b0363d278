// The discrete Fourier transform of the sound tests: an iterative radix-2 transform of a
// stretch whose length is a power of two.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

// The transform of samples[n] x window(n), n = 0..count - 1; bin k lies at k x rate / count.
template <typename Sample, typename Window>
std::vector<std::complex<double>> Transform(const Sample* samples, int count, Window window) {
    std::vector<std::complex<double>> x(count);
    for (int n = 0, reversed = 0; n < count; n++) {
        x[reversed] = window(n) * samples[n];
        int bit = count >> 1;
        for (; reversed & bit; bit >>= 1) reversed ^= bit;
        reversed |= bit;
    }
    for (int length = 2; length <= count; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / length);
        for (int start = 0; start < count; start += length) {
            std::complex<double> twiddle = 1;
            for (int k = 0; k < length / 2; k++, twiddle *= step) {
                const std::complex<double> even = x[start + k], odd = twiddle * x[start + k + length / 2];
                x[start + k] = even + odd;
                x[start + k + length / 2] = even - odd;
            }
        }
    }
    return x;
}
