/*
 * Fills carParams and the caller's name array from a text file, token by token. ReadCarTable takes
 * the count first, then ReadCar takes three names and nine numbers per car and lets
 * DeriveWheelGeometry work out the rest. A 0 from a reader passes straight up and ends the loop.
 * Line breaks mean nothing, so one surplus token shifts everything after it.
 */
#include "game/CarTable.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

int32_t carCount;
CarParams carParams[carCapacity];

namespace {

// Reads the next white-space separated token into buffer (size bytes with the end mark).
// Returns 0 at the end of the file or when the token does not fit.
int ReadToken(FILE* file, char* buffer, int size) {
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c)) c = std::fgetc(file);
    int length = 0;
    while (c != EOF && !std::isspace(c)) {
        // One byte is kept for the end mark: with size 64, a 64th character fails the read instead
        // of being cut off.
        if (length == size - 1) return 0;
        buffer[length++] = static_cast<char>(c);
        c = std::fgetc(file);
    }
    buffer[length] = '\0';
    return length > 0 ? 1 : 0;
}

int ReadNumber(FILE* file, double& value) {
    char token[64];
    if (!ReadToken(file, token, sizeof token)) return 0;
    char* end = nullptr;
    value = std::strtod(token, &end);
    // "1.5x" fails because strtod stops at the x; "inf" and "nan" parse whole, so isfinite has to
    // reject them.
    return *end == '\0' && std::isfinite(value) ? 1 : 0;
}

int ReadCount(FILE* file, int32_t& count) {
    char token[16];
    if (!ReadToken(file, token, sizeof token)) return 0;
    char* end = nullptr;
    long value = std::strtol(token, &end, 10);
    // An overflowing number comes back from strtol as a limit of long, so the range test catches
    // it too. A count of 0 is valid and gives an empty table.
    if (*end != '\0' || value < 0 || value > carCapacity) return 0;
    count = static_cast<int32_t>(value);
    return 1;
}

int ReadCar(FILE* file, CarParams& car, CarModelNames& names) {
    if (!ReadToken(file, names.body, carModelNameLength)) return 0;
    if (!ReadToken(file, names.lamp, carModelNameLength)) return 0;
    if (!ReadToken(file, names.wheel, carModelNameLength)) return 0;
    double* values[] = {&car.frontAxle,   &car.rearAxle,     &car.frontHalfTrack,
                        &car.rearHalfTrack, &car.shadowWidth, &car.shadowLength,
                        &car.enginePower, &car.steerRate,    &car.grip};
    for (double* value : values) {
        if (!ReadNumber(file, *value)) return 0;
    }
    DeriveWheelGeometry(car);
    return 1;
}

}  // namespace

void DeriveWheelGeometry(CarParams& car) {
    car.frontWheelDist = std::sqrt(std::pow(car.frontAxle, 2.0) + std::pow(car.frontHalfTrack, 2.0));
    car.rearWheelDist = std::sqrt(std::pow(car.rearAxle, 2.0) + std::pow(car.rearHalfTrack, 2.0));
    car.frontLeftBearing = std::atan2(car.frontHalfTrack, car.frontAxle) * 180 / std::numbers::pi;
    // Degrees from straight ahead, positive to the left. The negated axle offset points backwards:
    // with offset and half-track both 1, front left is 45 and rear left 135.
    car.rearLeftBearing = std::atan2(car.rearHalfTrack, -car.rearAxle) * 180 / std::numbers::pi;
    car.frontRightBearing = std::atan2(-car.frontHalfTrack, car.frontAxle) * 180 / std::numbers::pi;
    car.rearRightBearing = std::atan2(-car.rearHalfTrack, -car.rearAxle) * 180 / std::numbers::pi;
}

int ReadCarTable(const char* fileName, CarModelNames names[carCapacity]) {
    carCount = 0;
    FILE* file = std::fopen(fileName, "r+");
    if (!file) return 0;
    int32_t count = 0;
    int ok = ReadCount(file, count);
    for (int32_t i = 0; ok && i < count; i++) {
        // The row is built in a local, so a faulty one never reaches carParams; names[i] may still
        // be partly filled.
        CarParams car = {};
        ok = ReadCar(file, car, names[i]);
        if (ok) {
            carParams[i] = car;
            carCount = i + 1;
        }
    }
    std::fclose(file);
    return ok;
}
