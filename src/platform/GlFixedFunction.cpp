/*
 * Draws with GLSL programs made on demand, one for each distinct set of choices, and keeps them
 * until Release. Use is the way in: ProgramFor reduces the choices to their canonical form, finds
 * or links the program, and Use then sends the values that differ from those the program last
 * received. ChoicesText puts the choices ahead of both shader texts, as constants or, for the
 * plain program, as uniforms that SendChoices fills. `current` remembers the program in use and
 * points into the vector, so it is dropped whenever the vector changes. All of it needs a current
 * GL context.
 */
#include "platform/GlFixedFunction.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The shaders' texts. The draw's choices (lighting, hasColor, colorOp, alphaTest, ...) are not
// uniforms but constants that ChoicesAsConstants puts ahead of each text.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColor;
layout(location = 3) in vec2 inTexcoord;
// A point's size in pixels: the same for a whole draw, or one per point when the device
// draws several points of different sizes at once.
layout(location = 4) in float inPointSize;

uniform mat4 worldViewProjection;
uniform mat3 inverseWorldView;
uniform vec4 materialDiffuse;
uniform vec4 materialAmbient;
uniform vec4 materialEmissive;
uniform vec3 lightToward[8];
uniform vec4 lightDiffuse[8];
uniform vec4 lightAmbient[8];

out vec4 diffuseColor;
out vec2 texcoord;

void main() {
    // Row vectors: p * M, which GL sees as the transposed matrix times p.
    vec4 clip = worldViewProjection * vec4(inPosition, 1.0);
    // Direct3D's clip depth runs 0..w; GL's runs -w..w.
    gl_Position = vec4(clip.xy, 2.0 * clip.z - clip.w, clip.w);
    gl_PointSize = inPointSize;
    texcoord = inTexcoord;

    if (!lighting) {
        diffuseColor = hasColor ? inColor : vec4(1.0);
        return;
    }
    // The vertex colour is the diffuse material; ambient and emissive are the material's.
    // Normals go through the inverse transpose of World * View, not renormalised.
    vec4 diffuse = hasColor ? inColor : materialDiffuse;
    vec3 normal = hasNormal ? inNormal * inverseWorldView : vec3(0.0);
    vec3 color = materialEmissive.rgb;
    for (int i = 0; i < lightCount; ++i) {
        color += materialAmbient.rgb * lightAmbient[i].rgb;
        color += diffuse.rgb * lightDiffuse[i].rgb * max(dot(normal, lightToward[i]), 0.0);
    }
    diffuseColor = vec4(clamp(color, 0.0, 1.0), clamp(diffuse.a, 0.0, 1.0));
}
)";

// The alpha test compares whole numbers on the scale of 0 to 255: an alpha of 0.5 becomes
// floor(127.5 + 0.5) = 128, which passes function 7 against a reference of 128 but fails function
// 5. A function outside 1 to 7 lets every fragment pass. Colour and alpha are combined separately,
// and an operation other than 2, 3 or 4 yields the diffuse colour. Argument looks at the low three
// bits alone, so higher bits in an argument have no effect.
const char* const kFragmentShader = R"(
in vec4 diffuseColor;
in vec2 texcoord;

uniform sampler2D stageTexture;
uniform float alphaRef;

out vec4 fragmentColor;

const int kDisable = 1;
const int kSelectArg1 = 2;
const int kSelectArg2 = 3;
const int kModulate = 4;
const int kArgTexture = 2;

vec4 Argument(int which, vec4 texel) {
    return (which & 7) == kArgTexture ? texel : diffuseColor;  // diffuse and current are one at stage 0
}

vec4 Operate(int op, int arg1, int arg2, vec4 texel) {
    if (op == kSelectArg1) return Argument(arg1, texel);
    if (op == kSelectArg2) return Argument(arg2, texel);
    if (op == kModulate) return Argument(arg1, texel) * Argument(arg2, texel);
    return diffuseColor;
}

bool PassesAlphaTest(float alpha) {
    float a = floor(alpha * 255.0 + 0.5);
    if (alphaFunc == 1) return false;
    if (alphaFunc == 2) return a < alphaRef;
    if (alphaFunc == 3) return a == alphaRef;
    if (alphaFunc == 4) return a <= alphaRef;
    if (alphaFunc == 5) return a > alphaRef;
    if (alphaFunc == 6) return a != alphaRef;
    if (alphaFunc == 7) return a >= alphaRef;
    return true;
}

void main() {
    vec4 color = diffuseColor;
    // Without a texture the stage leaves the diffuse colour as it is.
    if (textureBound && colorOp != kDisable) {
        vec4 texel = texture(stageTexture, pointCoordinates ? gl_PointCoord : texcoord);
        color.rgb = Operate(colorOp, colorArg1, colorArg2, texel).rgb;
        color.a = Operate(alphaOp, alphaArg1, alphaArg2, texel).a;
    }
    if (alphaTest && !PassesAlphaTest(color.a)) discard;
    fragmentColor = color;
}
)";

// Has to equal kDisable in the fragment shader's text, since Canonical writes it into the choices
// that the shader compares.
constexpr int kDisable = 1;  // D3DTOP_DISABLE

// The choices of a program as GLSL constants, ahead of either shader's text; for the plain
// program, uniforms of those names instead.
std::string ChoicesText(const FixedFunctionChoices& c, bool plain) {
    // The version line must come first in a GLSL source, so it stands here and not in the shader
    // texts. The uniforms bear the same names as the constants, which lets both texts compile
    // unchanged in either form.
    if (plain)
        return "#version 330 core\n"
               "uniform bool lighting;\nuniform bool hasNormal;\nuniform bool hasColor;\nuniform int lightCount;\n"
               "uniform bool textureBound;\nuniform bool pointCoordinates;\nuniform int colorOp;\n"
               "uniform int colorArg1;\nuniform int colorArg2;\nuniform int alphaOp;\nuniform int alphaArg1;\n"
               "uniform int alphaArg2;\nuniform bool alphaTest;\nuniform int alphaFunc;\n";
    // With one-digit numbers the text takes about 400 characters, and the eight ints at full
    // length add some 80 more. A new choice needs room here as well: snprintf would cut the text
    // off and the last constants would be missing.
    char text[640];
    std::snprintf(text, sizeof text,
                  "#version 330 core\n"
                  "const bool lighting = %s;\nconst bool hasNormal = %s;\nconst bool hasColor = %s;\n"
                  "const int lightCount = %d;\nconst bool textureBound = %s;\nconst bool pointCoordinates = %s;\n"
                  "const int colorOp = %d;\nconst int colorArg1 = %d;\nconst int colorArg2 = %d;\n"
                  "const int alphaOp = %d;\nconst int alphaArg1 = %d;\nconst int alphaArg2 = %d;\n"
                  "const bool alphaTest = %s;\nconst int alphaFunc = %d;\n",
                  c.lighting ? "true" : "false", c.hasNormal ? "true" : "false", c.hasColor ? "true" : "false",
                  c.lightCount, c.textureBound ? "true" : "false", c.pointCoordinates ? "true" : "false", c.colorOp,
                  c.colorArg1, c.colorArg2, c.alphaOp, c.alphaArg1, c.alphaArg2, c.alphaTest ? "true" : "false",
                  c.alphaFunc);
    return text;
}

// Gives 0 on failure, after printing the compiler's message and deleting the shader, so the caller
// has nothing to free for it.
GLuint CompileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The program for one set of choices, compiled and linked; 0 when it fails.
GLuint LinkProgram(const FixedFunctionChoices& choices, bool plain) {
    const std::string constants = ChoicesText(choices, plain);
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, (constants + kVertexShader).c_str());
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, (constants + kFragmentShader).c_str());
    // Both shaders are compiled before this test, so errors in both get printed. Whichever one did
    // compile still has to be deleted.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) glDeleteShader(vertex);
        if (fragment != 0) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; GL frees it along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// True (and `before` brought up to date) when the value differs from the one sent last.
template <class T>
bool Changed(const T& now, T& before, bool sentBefore) {
    // T is an array type for most values, so sizeof covers all its elements. The comparison is by
    // bytes: 0.0 and -0.0 count as different, which costs an upload but leaves the picture the
    // same.
    if (sentBefore && std::memcmp(&now, &before, sizeof(T)) == 0) return false;
    std::memcpy(&before, &now, sizeof(T));
    return true;
}

// The choices with those that change nothing in what a draw shows set to one value, so that
// such draws share a program.
FixedFunctionChoices Canonical(FixedFunctionChoices c) {
    // Without lighting the vertex shader returns before it reads normals or lights. hasColor
    // stays, because the unlit colour depends on it.
    if (!c.lighting) {
        c.hasNormal = false;
        c.lightCount = 0;
    }
    // The list follows the order of the struct's fields. Two draws without a texture, one with
    // colorOp 4 and one with colorOp 2, both end up with colorOp 1 and zero arguments, and so
    // share a program.
    if (!c.textureBound || c.colorOp == kDisable) c = {c.lighting, c.hasNormal, c.hasColor, c.lightCount, false, false,
                                                       kDisable, 0, 0, 0, 0, 0, c.alphaTest, c.alphaFunc};
    // The shader calls PassesAlphaTest only when alphaTest is set, so the function makes no
    // difference otherwise.
    if (!c.alphaTest) c.alphaFunc = 0;
    return c;
}

// Sends the choices to the plain program, which reads them as uniforms.
void SendChoices(GLuint program, const FixedFunctionChoices& c) {
    // glUniform1i writes to the program in use, so the caller must have made this one current. A
    // name the linker dropped has location -1, which GL ignores.
    auto send = [program](const char* name, int value) { glUniform1i(glGetUniformLocation(program, name), value); };
    send("lighting", c.lighting);
    send("hasNormal", c.hasNormal);
    send("hasColor", c.hasColor);
    send("lightCount", c.lightCount);
    send("textureBound", c.textureBound);
    send("pointCoordinates", c.pointCoordinates);
    send("colorOp", c.colorOp);
    send("colorArg1", c.colorArg1);
    send("colorArg2", c.colorArg2);
    send("alphaOp", c.alphaOp);
    send("alphaArg1", c.alphaArg1);
    send("alphaArg2", c.alphaArg2);
    send("alphaTest", c.alphaTest);
    send("alphaFunc", c.alphaFunc);
}

}  // namespace

// Direct3D 9's initial states: lit, no vertex colour, no texture, stage 0 modulating.
bool GlFixedFunction::Build() {
    FixedFunctionInputs initial{};
    // In field order: lit, then no normal, colour, lights, texture or point coordinates; modulate
    // texture with current for colour, take the texture's alpha, no alpha test. As no texture is
    // bound, Canonical turns the stage off, and the program linked here is the one for lit draws
    // without a texture.
    initial.choices = {true, false, false, 0, false, false, 4, 2, 1, 2, 2, 1, false, 8};
    return Use(initial, false);
}

void GlFixedFunction::Release() {
    for (Program& p : programs) glDeleteProgram(p.name);
    programs.clear();
    // It pointed into the vector just emptied; the next Use has to select its program afresh.
    current = nullptr;
}

GlFixedFunction::Program* GlFixedFunction::ProgramFor(const FixedFunctionChoices& asDrawn, bool plain) {
    const FixedFunctionChoices choices = Canonical(asDrawn);
    // The plain program matches any plain request whatever its choices, and no other. A program
    // with constants matches when plain is false and all its choices are equal.
    for (Program& p : programs)
        if (p.plain ? plain : !plain && p.choices == choices) return &p;
    GLuint name = LinkProgram(choices, plain);
    // A failure is not remembered: the next draw with these choices compiles them again.
    if (name == 0) return nullptr;
    Program& p = programs.emplace_back();
    p.choices = choices;
    p.plain = plain;
    p.name = name;
    auto location = [name](const char* uniform) { return glGetUniformLocation(name, uniform); };
    // The order must be that of the fields in `uniforms`; all are GLint, so a swapped pair would
    // compile and send values to the wrong place. A uniform that the constants make needless, such
    // as lightToward in an unlit program, gets -1, and sending to it does nothing.
    p.uniforms = {location("worldViewProjection"), location("inverseWorldView"), location("materialDiffuse"),
                  location("materialAmbient"), location("materialEmissive"), location("lightToward"),
                  location("lightDiffuse"), location("lightAmbient"), location("alphaRef")};
    // The sampler can be set only while the program is in use. It stays at texture unit 0 for the
    // program's life, so once is enough.
    glUseProgram(name);
    glUniform1i(location("stageTexture"), 0);
    current = nullptr;  // the programs may have moved, and another is in use now
    return &p;
}

// Sends only the uniforms that changed since the program's last draw: the game changes few
// between draws, and every upload costs the GL driver a state check.
bool GlFixedFunction::Use(const FixedFunctionInputs& in, bool plain) {
    Program* p = ProgramFor(in.choices, plain);
    if (p == nullptr) return false;
    // Skipping the call relies on no other code changing the program in use between draws.
    if (p != current) glUseProgram(p->name);
    current = p;
    // One plain program serves differing choices, and `sent` does not record them, so they go out
    // on every draw.
    if (plain) SendChoices(p->name, in.choices);
    // Uniforms belong to their program and survive a switch to another. The record is therefore
    // kept per program: on coming back to one, the comparison is with what that program holds.
    FixedFunctionValues& last = p->sent;
    const FixedFunctionValues& now = in.values;
    // False on a program's first draw, which makes Changed send all nine values.
    bool s = p->anythingSent;
    const auto& u = p->uniforms;
    // The matrices are row-major; GL reads them as their transposes, which is what the
    // shader's column-vector products need.
    if (Changed(now.worldViewProjection, last.worldViewProjection, s))
        glUniformMatrix4fv(u.worldViewProjection, 1, GL_FALSE, now.worldViewProjection);
    // GL takes this one as its transpose too, so `inNormal * inverseWorldView` in the shader is
    // the row vector times the inverse transpose.
    if (Changed(now.inverseWorldView, last.inverseWorldView, s))
        glUniformMatrix3fv(u.inverseWorldView, 1, GL_FALSE, now.inverseWorldView);
    if (Changed(now.materialDiffuse, last.materialDiffuse, s)) glUniform4fv(u.materialDiffuse, 1, now.materialDiffuse);
    if (Changed(now.materialAmbient, last.materialAmbient, s)) glUniform4fv(u.materialAmbient, 1, now.materialAmbient);
    if (Changed(now.materialEmissive, last.materialEmissive, s))
        glUniform4fv(u.materialEmissive, 1, now.materialEmissive);
    // The light arrays are compared and sent whole, all kMaxLights entries, even when lightCount
    // is smaller; a change in an unused entry also causes an upload.
    if (Changed(now.lightToward, last.lightToward, s)) glUniform3fv(u.lightToward, kMaxLights, &now.lightToward[0][0]);
    if (Changed(now.lightDiffuse, last.lightDiffuse, s)) glUniform4fv(u.lightDiffuse, kMaxLights, &now.lightDiffuse[0][0]);
    if (Changed(now.lightAmbient, last.lightAmbient, s)) glUniform4fv(u.lightAmbient, kMaxLights, &now.lightAmbient[0][0]);
    if (Changed(now.alphaRef, last.alphaRef, s)) glUniform1f(u.alphaRef, now.alphaRef);
    p->anythingSent = true;
    return true;
}
