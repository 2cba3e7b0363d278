#include "platform/GlFixedFunction.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColor;
layout(location = 3) in vec2 inTexcoord;
// A point's size in pixels: the same for a whole draw, or one per point when the device
// draws several points of different sizes at once.
layout(location = 4) in float inPointSize;

uniform mat4 worldViewProjection;
uniform mat3 inverseWorldView;
uniform bool lighting;
uniform bool hasNormal;
uniform bool hasColor;
uniform vec4 materialDiffuse;
uniform vec4 materialAmbient;
uniform vec4 materialEmissive;
uniform int lightCount;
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

const char* const kFragmentShader = R"(#version 330 core
in vec4 diffuseColor;
in vec2 texcoord;

uniform sampler2D stageTexture;
uniform bool textureBound;
uniform bool pointCoordinates;
uniform int colorOp;
uniform int colorArg1;
uniform int colorArg2;
uniform int alphaOp;
uniform int alphaArg1;
uniform int alphaArg2;
uniform bool alphaTest;
uniform int alphaFunc;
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

}  // namespace

bool GlFixedFunction::Build() {
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vertex == 0 || fragment == 0) return false;
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;

    uniforms.worldViewProjection = Location("worldViewProjection");
    uniforms.inverseWorldView = Location("inverseWorldView");
    uniforms.lighting = Location("lighting");
    uniforms.hasNormal = Location("hasNormal");
    uniforms.hasColor = Location("hasColor");
    uniforms.materialDiffuse = Location("materialDiffuse");
    uniforms.materialAmbient = Location("materialAmbient");
    uniforms.materialEmissive = Location("materialEmissive");
    uniforms.lightCount = Location("lightCount");
    uniforms.lightToward = Location("lightToward");
    uniforms.lightDiffuse = Location("lightDiffuse");
    uniforms.lightAmbient = Location("lightAmbient");
    uniforms.pointCoordinates = Location("pointCoordinates");
    uniforms.textureBound = Location("textureBound");
    uniforms.texture = Location("stageTexture");
    uniforms.colorOp = Location("colorOp");
    uniforms.colorArg1 = Location("colorArg1");
    uniforms.colorArg2 = Location("colorArg2");
    uniforms.alphaOp = Location("alphaOp");
    uniforms.alphaArg1 = Location("alphaArg1");
    uniforms.alphaArg2 = Location("alphaArg2");
    uniforms.alphaTest = Location("alphaTest");
    uniforms.alphaFunc = Location("alphaFunc");
    uniforms.alphaRef = Location("alphaRef");
    glUseProgram(program);
    glUniform1i(uniforms.texture, 0);
    return true;
}

void GlFixedFunction::Release() {
    if (program != 0) glDeleteProgram(program);
    program = 0;
}

namespace {

// True (and `before` brought up to date) when the value differs from the one sent last.
template <class T>
bool Changed(const T& now, T& before, bool sentBefore) {
    if (sentBefore && std::memcmp(&now, &before, sizeof(T)) == 0) return false;
    std::memcpy(&before, &now, sizeof(T));
    return true;
}

}  // namespace

// Sends only the uniforms that changed since the last draw: the game changes few between
// draws, and every upload costs the GL driver a state check.
void GlFixedFunction::Use(const FixedFunctionInputs& in) {
    glUseProgram(program);
    FixedFunctionInputs& last = sent;
    bool s = anythingSent;
    // The matrices are row-major; GL reads them as their transposes, which is what the
    // shader's column-vector products need.
    if (Changed(in.worldViewProjection, last.worldViewProjection, s))
        glUniformMatrix4fv(uniforms.worldViewProjection, 1, GL_FALSE, in.worldViewProjection);
    if (Changed(in.inverseWorldView, last.inverseWorldView, s))
        glUniformMatrix3fv(uniforms.inverseWorldView, 1, GL_FALSE, in.inverseWorldView);
    if (Changed(in.lighting, last.lighting, s)) glUniform1i(uniforms.lighting, in.lighting);
    if (Changed(in.hasNormal, last.hasNormal, s)) glUniform1i(uniforms.hasNormal, in.hasNormal);
    if (Changed(in.hasColor, last.hasColor, s)) glUniform1i(uniforms.hasColor, in.hasColor);
    if (Changed(in.materialDiffuse, last.materialDiffuse, s)) glUniform4fv(uniforms.materialDiffuse, 1, in.materialDiffuse);
    if (Changed(in.materialAmbient, last.materialAmbient, s)) glUniform4fv(uniforms.materialAmbient, 1, in.materialAmbient);
    if (Changed(in.materialEmissive, last.materialEmissive, s))
        glUniform4fv(uniforms.materialEmissive, 1, in.materialEmissive);
    if (Changed(in.lightCount, last.lightCount, s)) glUniform1i(uniforms.lightCount, in.lightCount);
    if (Changed(in.lightToward, last.lightToward, s)) glUniform3fv(uniforms.lightToward, kMaxLights, &in.lightToward[0][0]);
    if (Changed(in.lightDiffuse, last.lightDiffuse, s)) glUniform4fv(uniforms.lightDiffuse, kMaxLights, &in.lightDiffuse[0][0]);
    if (Changed(in.lightAmbient, last.lightAmbient, s)) glUniform4fv(uniforms.lightAmbient, kMaxLights, &in.lightAmbient[0][0]);
    if (Changed(in.pointCoordinates, last.pointCoordinates, s)) glUniform1i(uniforms.pointCoordinates, in.pointCoordinates);
    if (Changed(in.textureBound, last.textureBound, s)) glUniform1i(uniforms.textureBound, in.textureBound);
    if (Changed(in.colorOp, last.colorOp, s)) glUniform1i(uniforms.colorOp, in.colorOp);
    if (Changed(in.colorArg1, last.colorArg1, s)) glUniform1i(uniforms.colorArg1, in.colorArg1);
    if (Changed(in.colorArg2, last.colorArg2, s)) glUniform1i(uniforms.colorArg2, in.colorArg2);
    if (Changed(in.alphaOp, last.alphaOp, s)) glUniform1i(uniforms.alphaOp, in.alphaOp);
    if (Changed(in.alphaArg1, last.alphaArg1, s)) glUniform1i(uniforms.alphaArg1, in.alphaArg1);
    if (Changed(in.alphaArg2, last.alphaArg2, s)) glUniform1i(uniforms.alphaArg2, in.alphaArg2);
    if (Changed(in.alphaTest, last.alphaTest, s)) glUniform1i(uniforms.alphaTest, in.alphaTest);
    if (Changed(in.alphaFunc, last.alphaFunc, s)) glUniform1i(uniforms.alphaFunc, in.alphaFunc);
    if (Changed(in.alphaRef, last.alphaRef, s)) glUniform1f(uniforms.alphaRef, in.alphaRef);
    anythingSent = true;
}
