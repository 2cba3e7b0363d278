// The importer trusts the file: it reserves room for whatever a count says, in a binary file
// it reads each number where its grammar expects one whatever the file holds there, and it
// indexes its tables with the file's indices. So the file is read here first, token by token
// as the importer reads it, with every count checked against the bytes that remain, every
// index against its table and every binary number against the kind of list it stands in,
// and the model is written again as text that holds exactly what was read.
#include "platform/XFileText.h"

#include "platform/XFileCompressed.h"

#include <assimp/fast_atof.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr size_t kHeaderBytes = 16;    // "xof 0303", the format ("txt ", "bin "), the real's bits
constexpr int kDeepestFrame = 32;      // frames inside frames, as deep as a model nests them
constexpr size_t kLongestName = 255;   // the importer copies a frame's name into fixed room

// What the importer's number reader throws where the text holds no number.
struct NoNumber {
    template <class... Words>
    explicit NoNumber(Words&&...) {}
};

// Printable ASCII, tab and line ends, and bytes from 0x80 on (letters of a code page in texture
// names and comments); no control byte and no NUL.
bool TextByte(unsigned char c) { return c >= 0x20 ? c != 0x7F : c == '\t' || c == '\n' || c == '\r'; }

bool AllText(const std::string& bytes, size_t from) {
    for (size_t i = from; i < bytes.size(); ++i)
        if (!TextByte(static_cast<unsigned char>(bytes[i]))) return false;
    return true;
}

// The text format's tokens, read as the importer reads them: white space and comments
// between tokens, a separator (',' or ';') after every number, and the optional separators
// where the importer allows one.
class TextTokens {
public:
    explicit TextTokens(const std::string& bytes_) : bytes(bytes_), at(kHeaderBytes) {
        // The importer reads nothing more of the header's line.
        while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
        if (at < bytes.size()) ++at;
    }

    size_t Left() const { return bytes.size() - at; }

    // The next word or punctuation mark; empty at the end of the file.
    bool Token(std::string& token) {
        token.clear();
        SkipSpace();
        while (at < bytes.size() && !IsSpace(bytes[at])) {
            const char c = bytes[at];
            if (c == ';' || c == ',' || c == '{' || c == '}') {
                if (token.empty()) token.assign(1, bytes[at++]);
                break;
            }
            token += c;
            ++at;
        }
        return true;
    }

    // A whole number; a minus sign is refused, for no count or index is negative.
    bool Int(uint32_t& value) {
        SkipSpace();
        if (!IsDigit(Peek(0))) return false;
        uint64_t number = 0;
        while (IsDigit(Peek(0)) && number <= UINT32_MAX) number = number * 10 + uint64_t(bytes[at++] - '0');
        value = static_cast<uint32_t>(number);
        return number <= UINT32_MAX && Separator();
    }

    // A real, and its spelling in the file (which the importer reads again as the same real).
    bool Real(float& value, std::string& spelling) {
        SkipSpace();
        // Some writers put these words where a real is not a number; the importer reads 0
        // and steps over as many bytes as it does here.
        const size_t word = StartsWith("-1.#IND00") || StartsWith("1.#IND00") ? 9 : StartsWith("1.#QNAN0") ? 8 : 0;
        if (word > 0) {
            value = 0;
            spelling = "0";
            at += word;
            return at <= bytes.size() && Separator();
        }
        const char* start = bytes.c_str() + at;
        const char* end = start;
        try {
            end = Assimp::fast_atoreal_move<float, NoNumber>(start, value);
        } catch (const NoNumber&) {
            return false;
        }
        spelling.assign(start, end);
        at += spelling.size();
        return std::isfinite(value) && Separator();
    }

    void OptionalSeparator() {
        SkipSpace();
        if (Peek(0) == ';' || Peek(0) == ',') ++at;
    }

    bool Semicolon() {
        std::string token;
        return Token(token) && token == ";";
    }

    // The importer steps over one ';' right after a material list's indices.
    void SemicolonAfterMaterialIndices() {
        if (Peek(0) == ';') ++at;
    }

    // A quoted string and the ';' right after it.
    bool String(std::string& text) {
        SkipSpace();
        if (Peek(0) != '"') return false;
        const size_t close = bytes.find('"', at + 1);
        if (close == std::string::npos || close + 1 >= bytes.size() || bytes[close + 1] != ';') return false;
        text.assign(bytes, at + 1, close - at - 1);
        at = close + 2;
        return true;
    }

private:
    static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    char Peek(size_t ahead) const { return at + ahead < bytes.size() ? bytes[at + ahead] : '\0'; }
    bool StartsWith(const char* word) const { return bytes.compare(at, std::strlen(word), word) == 0; }

    bool Separator() {
        std::string token;
        return Token(token) && (token == ";" || token == ",");
    }

    void SkipSpace() {
        for (;;) {
            while (at < bytes.size() && IsSpace(bytes[at])) ++at;
            if (Peek(0) != '#' && !(Peek(0) == '/' && Peek(1) == '/')) return;
            while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r') ++at;
            if (at < bytes.size()) ++at;
        }
    }

    const std::string& bytes;
    size_t at;
};

// A decimal form of `value` that the importer's own number reader reads back as exactly
// `value`: the shortest general ("%g") form that does, else the shortest fixed one. That reader
// cannot give every real below about 1e-8 or above about 1e17; for those, the form it reads
// back nearest (a few units in the last place away at most).
std::string RealText(float value) {
    std::string best;
    double bestError = INFINITY;
    auto tryForm = [&](const char* format, int digits) {
        char text[64];
        std::snprintf(text, sizeof text, format, digits, double(value));
        float back = 0;
        Assimp::fast_atoreal_move<float, NoNumber>(text, back);
        const double error = std::memcmp(&back, &value, sizeof value) == 0 ? 0 : std::fabs(double(back) - value);
        if (error < bestError) {
            best = text;
            bestError = error;
        }
    };
    for (int digits = 1; digits <= 17 && bestError > 0; ++digits) tryForm("%.*g", digits);
    for (int decimals = 1; decimals <= 15 && bestError > 0 && std::fabs(value) < 1e16f; ++decimals) tryForm("%.*f", decimals);
    return best;
}

// The binary format's tokens: names and strings with their length, lone integers, GUIDs,
// lists of integers or reals with their count, and one-word punctuation and type tokens.
// Numbers are read from the lists in order; a number asked for where the file holds a token
// or a list of the other kind, a token asked for while a list still holds numbers, an empty
// list or a list longer than the file are all refused: the importer would read on out of step.
class BinaryTokens {
public:
    BinaryTokens(const std::string& bytes_, size_t realBytes_) : bytes(bytes_), realBytes(realBytes_) {}

    size_t Left() const { return bytes.size() - at; }

    bool Token(std::string& token) {
        token.clear();
        if (pending > 0) return false;
        if (Left() < 2) {  // the importer reads a lone last byte as the end
            at = bytes.size();
            return true;
        }
        const uint16_t kind = Word();
        uint32_t length = 0;
        switch (kind) {
            case 1:  // name
            case 2:  // string, then its ';' or ','
                if (!Dword(length) || length > Left()) return false;
                token.assign(bytes, at, length);
                at += length;
                return kind == 1 || Terminator();
            case 3:  // integer
                return Skip(4, "<integer>", token);
            case 5:  // GUID
                return Skip(16, "<guid>", token);
            case 6:  // integer list
            case 7:  // real list
                return Dword(length) && length <= Left() / (kind == 6 ? 4 : realBytes) &&
                       Skip(length * (kind == 6 ? 4 : realBytes), "<list>", token);
            case 0x1F:
                token = "template";
                return true;
            default:
                break;
        }
        if (kind >= 0x0A && kind <= 0x14) {
            token.assign(1, "{}()[]<>.,;"[kind - 0x0A]);
            return true;
        }
        if (kind >= 0x28 && kind <= 0x34) {  // WORD, DWORD, FLOAT ... array
            token = "<type>";
            return true;
        }
        return false;
    }

    bool Int(uint32_t& value) { return NextNumber(6, 4) && Dword(value); }

    bool Real(float& value, std::string& spelling) {
        if (!NextNumber(7, realBytes)) return false;
        double real;
        if (realBytes == 8) {
            std::memcpy(&real, bytes.data() + at, 8);
        } else {
            float single;
            std::memcpy(&single, bytes.data() + at, 4);
            real = single;
        }
        at += realBytes;
        if (!std::isfinite(real) || std::fabs(real) > double(std::numeric_limits<float>::max())) return false;
        value = static_cast<float>(real);
        spelling = RealText(value);
        return true;
    }

    // Separators are not written in the binary format.
    void OptionalSeparator() {}
    bool Semicolon() { return true; }
    void SemicolonAfterMaterialIndices() {}

    bool String(std::string& text) {
        if (pending > 0 || Left() < 2 || Word() != 2) return false;
        uint32_t length;
        if (!Dword(length) || length > Left()) return false;
        text.assign(bytes, at, length);
        at += length;
        return Terminator();
    }

private:
    uint16_t Word() {
        const uint16_t v = uint16_t(uint8_t(bytes[at]) | (uint8_t(bytes[at + 1]) << 8));
        at += 2;
        return v;
    }

    bool Dword(uint32_t& v) {
        if (Left() < 4) return false;
        std::memcpy(&v, bytes.data() + at, 4);
        at += 4;
        return true;
    }

    bool Skip(uint64_t count, const char* name, std::string& token) {
        if (count > Left()) return false;
        at += count;
        token = name;
        return true;
    }

    bool Terminator() {
        if (Left() < 2) return false;
        const uint16_t end = Word();
        return end == 0x13 || end == 0x14;
    }

    // Steps to the next number of a list of `kind` (6 integers, 7 reals) whose numbers take
    // `width` bytes each: on in the list being read, or into the next list, or for an
    // integer a lone integer token.
    bool NextNumber(uint16_t kind, size_t width) {
        if (pending > 0) {
            --pending;
            return pendingKind == kind;
        }
        if (Left() < 2) return false;
        const uint16_t token = Word();
        if (kind == 6 && token == 3) return Left() >= 4;
        uint32_t count;
        if (token != kind || !Dword(count) || count == 0 || count > Left() / width) return false;
        pending = count - 1;
        pendingKind = kind;
        return true;
    }

    const std::string& bytes;
    size_t realBytes;
    size_t at = kHeaderBytes;
    uint32_t pending = 0;  // numbers left in the list being read
    uint16_t pendingKind = 0;
};

// A name as the text format holds it: one word of letters, digits, '_', '.' and '-'.
std::string NameText(const std::string& name) {
    std::string text = name;
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.' && c != '-') c = '_';
    return text;
}

// Reads the objects that the model reader uses, as the importer reads them, and writes them as
// text; every other object is stepped over as the importer steps over it.
template <class Tokens>
class Rewriter {
public:
    Rewriter(Tokens& in_, std::string& out_) : in(in_), out(out_) {}

    // The importer stops at the end of the file, or at an empty token.
    bool File() {
        out = "xof 0303txt 0032\n";
        for (;;) {
            std::string object;
            if (!in.Token(object)) return false;
            if (object.empty()) return true;
            bool read = true;
            if (object == "Frame") {
                read = Frame(1);
            } else if (object == "Mesh") {
                read = Mesh();
            } else if (object == "Material") {
                read = Material();
            } else if (object == "template") {
                read = Template();
            } else if (object != "}") {
                read = SkipObject();
            }
            if (!read) return false;
        }
    }

private:
    // The objects inside one, up to its closing brace; `child` reads each by its type.
    template <class Child>
    bool Children(Child child) {
        for (;;) {
            std::string object;
            if (!in.Token(object) || object.empty()) return false;
            if (object == "}") {
                out += "}\n";
                return true;
            }
            if (!child(object)) return false;
        }
    }

    // The name (when there is one) and the opening brace after an object's type, which is
    // written with them.
    bool Head(const char* type, bool named) {
        std::string token, name;
        if (!in.Token(token)) return false;
        if (token != "{") {
            name = token;
            if (!in.Token(token) || token != "{" || name.size() > kLongestName) return false;
        }
        out += type;
        if (named && !name.empty()) out += " " + NameText(name);
        out += " {\n";
        return true;
    }

    bool Closing() {
        std::string token;
        if (!in.Token(token) || token != "}") return false;
        out += "}\n";
        return true;
    }

    bool Frame(int depth) {
        if (depth > kDeepestFrame || !Head("Frame", true)) return false;
        return Children([&](const std::string& object) {
            if (object == "Frame") return Frame(depth + 1);
            if (object == "FrameTransformMatrix") return Matrix();
            if (object == "Mesh") return Mesh();
            return SkipObject();
        });
    }

    bool Matrix() {
        if (!Head("FrameTransformMatrix", false)) return false;
        for (int k = 0; k < 16; ++k)
            if (!Real()) return false;
        if (!in.Semicolon()) return false;
        out += ";\n";
        return Closing();
    }

    bool Mesh() {
        uint32_t vertices, faces;
        if (!Head("Mesh", true) || !Count(vertices) || !Vectors(vertices, 3) || !Count(faces)) return false;
        for (uint32_t f = 0; f < faces; ++f)
            if (!Face(vertices)) return false;
        bool normals = false, materials = false;
        return Children([&](const std::string& object) {
            if (object == "MeshNormals") return !std::exchange(normals, true) && Normals(faces);
            if (object == "MeshTextureCoords") return TextureCoords(vertices);
            if (object == "MeshMaterialList") return !std::exchange(materials, true) && MaterialList(faces);
            return SkipObject();
        });
    }

    // One face: its index count, then that many indices below `tableSize`.
    bool Face(uint32_t tableSize) {
        uint32_t corners, index;
        if (!Count(corners)) return false;
        for (uint32_t k = 0; k < corners; ++k) {
            if (!in.Int(index) || index >= tableSize) return false;
            Write(index);
        }
        in.OptionalSeparator();
        out += '\n';
        return true;
    }

    // The importer refuses normal faces that are not as many as the mesh's faces.
    bool Normals(uint32_t meshFaces) {
        uint32_t normals, faces;
        if (!Head("MeshNormals", false) || !Count(normals) || !Vectors(normals, 3) || !Count(faces) ||
            faces != meshFaces)
            return false;
        for (uint32_t f = 0; f < faces; ++f)
            if (!Face(normals)) return false;
        return Closing();
    }

    // The importer refuses texture coordinates that are not one per vertex.
    bool TextureCoords(uint32_t vertices) {
        uint32_t count;
        return Head("MeshTextureCoords", false) && Count(count) && count == vertices && Vectors(count, 2) && Closing();
    }

    // A material index for every face, or one for all of them, each naming a material that the
    // list holds (its own or a reference to one outside the mesh).
    bool MaterialList(uint32_t faces) {
        uint32_t declared, count, index, highest = 0;
        if (!Head("MeshMaterialList", false) || !Count(declared) || !Count(count)) return false;
        if (count != faces && !(count == 1 && faces > 0)) return false;
        for (uint32_t k = 0; k < count; ++k) {
            if (!in.Int(index)) return false;
            Write(index);
            highest = std::max(highest, index);
        }
        in.SemicolonAfterMaterialIndices();
        out += '\n';
        uint32_t held = 0;
        bool read = Children([&](const std::string& object) {
            if (object == ";") return true;
            if (object != "{" && object != "Material") return SkipObject();
            ++held;
            return object == "{" ? Reference() : Material();
        });
        return read && (count == 0 || highest < held);
    }

    bool Reference() {
        std::string name, brace;
        if (!in.Token(name) || !in.Token(brace) || brace != "}" || name.size() > kLongestName) return false;
        out += "{ " + (name.empty() ? std::string("_") : NameText(name)) + " }\n";
        return true;
    }

    // Diffuse colour, specular power, specular and emissive colours, then texture names.
    bool Material() {
        if (!Head("Material", true) || !Vectors(1, 4) || !Real() || !Vectors(2, 3)) return false;
        return Children([&](const std::string& object) {
            if (object == "TextureFilename" || object == "TextureFileName" || object == "NormalmapFilename" ||
                object == "NormalmapFileName")
                return TextureName(object);
            return SkipObject();
        });
    }

    bool TextureName(const std::string& type) {
        std::string name;
        if (!Head(type.c_str(), false) || !in.String(name)) return false;
        for (char c : name)
            if (!TextByte(static_cast<unsigned char>(c)) || c == '"') return false;
        out += "\"" + name + "\";\n";
        return Closing();
    }

    // A template's declaration: the importer reads its GUID, then words up to the first
    // closing brace. Nothing of it is written.
    bool Template() {
        std::string token;
        if (!in.Token(token) || (token != "{" && (!in.Token(token) || token != "{"))) return false;
        if (!in.Token(token)) return false;  // the GUID
        while (token != "}")
            if (!in.Token(token) || token.empty()) return false;
        return true;
    }

    // An object the model reader does not use: words up to its opening brace, then up to the
    // brace that closes it. Nothing of it is written.
    bool SkipObject() {
        std::string token;
        do {
            if (!in.Token(token) || token.empty()) return false;
        } while (token != "{");
        for (int open = 1; open > 0;) {
            if (!in.Token(token) || token.empty()) return false;
            open += token == "{" ? 1 : token == "}" ? -1 : 0;
        }
        return true;
    }

    // A count: every element it counts takes at least a byte of what remains of the file.
    bool Count(uint32_t& count) {
        if (!in.Int(count) || count > in.Left()) return false;
        Write(count);
        return true;
    }

    bool Real() {
        float value;
        std::string spelling;
        if (!in.Real(value, spelling)) return false;
        out += spelling + ";";
        return true;
    }

    // `count` vectors of `size` reals each.
    bool Vectors(uint32_t count, int size) {
        for (uint32_t v = 0; v < count; ++v) {
            for (int k = 0; k < size; ++k)
                if (!Real()) return false;
            in.OptionalSeparator();
            out += '\n';
        }
        return true;
    }

    void Write(uint32_t number) { out += std::to_string(number) + ";"; }

    Tokens& in;
    std::string& out;
};

template <class Tokens>
bool Rewrite(Tokens in, std::string& text) {
    return Rewriter<Tokens>(in, text).File();
}

}  // namespace

bool RewriteXFileAsText(const std::string& bytes, std::string& text) {
    text.clear();
    if (bytes.size() < kHeaderBytes || bytes.compare(0, 4, "xof ") != 0) return false;
    const std::string format = bytes.substr(8, 4), realBits = bytes.substr(12, 4);
    if (format == "tzip" || format == "bzip") {
        std::string plain;
        return InflateXFile(bytes, plain) && RewriteXFileAsText(plain, text);
    }
    if (realBits != "0032" && realBits != "0064") return false;
    bool read = false;
    if (format == "txt ") {
        read = AllText(bytes, kHeaderBytes) && Rewrite(TextTokens(bytes), text);
    } else if (format == "bin ") {
        read = Rewrite(BinaryTokens(bytes, realBits == "0064" ? 8 : 4), text);
    }
    if (!read) text.clear();
    return read;
}
