// GetPrivateProfileIntA: reads one integer from a settings (INI) file. Section and key
// names match without regard to case; lines may end in CRLF or LF; blanks around names and
// values are ignored; lines starting with ';' are comments. The value is its leading
// integer (optional sign, decimal digits; 0 when it does not start with one). A missing
// file, section or key gives the default.
#include <cctype>
#include <climits>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/win32.h"

namespace {

std::string_view Trim(std::string_view text) {
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The leading integer of a value, kept within the 32-bit range.
int LeadingInteger(std::string_view value) {
    size_t i = 0;
    bool negative = false;
    if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
    long long number = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        number = number * 10 + (value[i] - '0');
        if (number > INT_MAX) number = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) number = -number;
    if (number > INT_MAX) number = INT_MAX;
    return static_cast<int>(number);
}

}  // namespace

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    std::ifstream file(fileName != nullptr ? fileName : "");
    if (!file) return static_cast<UINT>(defaultValue);
    bool inSection = false;
    std::string line;
    while (std::getline(file, line)) {
        std::string_view text = Trim(line);
        if (text.empty() || text.front() == ';') continue;
        if (text.front() == '[') {
            size_t close = text.find(']');
            inSection = close != std::string_view::npos && SameName(Trim(text.substr(1, close - 1)), section);
            continue;
        }
        size_t equals = text.find('=');
        if (!inSection || equals == std::string_view::npos) continue;
        if (SameName(Trim(text.substr(0, equals)), key))
            return static_cast<UINT>(LeadingInteger(Trim(text.substr(equals + 1))));
    }
    return static_cast<UINT>(defaultValue);
}
