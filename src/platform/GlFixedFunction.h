// The one GLSL program that draws everything the way Direct3D 9's fixed-function pipeline
// does for the states the game uses: row-vector transforms with Direct3D's 0..1 clip depth,
// per-vertex lighting by directional lights with the vertex colour as diffuse material,
// texture stage 0 and the alpha test.
#pragma once

#include <epoxy/gl.h>

constexpr int kMaxLights = 8;

// Everything the program reads for one draw, already reduced to GL's terms.
struct FixedFunctionInputs {
    float worldViewProjection[16];  // row-vector matrix, row-major
    float inverseWorldView[9];      // inverse of World * View's upper 3 x 3, row-major
    bool lighting;
    bool hasNormal, hasColor;
    float materialDiffuse[4], materialAmbient[4], materialEmissive[4];
    int lightCount;
    float lightToward[kMaxLights][3];  // unit vector toward each light, in view space
    float lightDiffuse[kMaxLights][4];
    float lightAmbient[kMaxLights][4];
    bool pointCoordinates;  // texture coordinates run across each point sprite
    bool textureBound;
    int colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    bool alphaTest;
    int alphaFunc;
    float alphaRef;  // 0..255
};

class GlFixedFunction {
public:
    // False when the program does not compile or link.
    bool Build();
    void Release();
    void Use(const FixedFunctionInputs& inputs);

private:
    GLint Location(const char* name) const { return glGetUniformLocation(program, name); }

    GLuint program = 0;
    FixedFunctionInputs sent{};
    bool anythingSent = false;
    struct {
        GLint worldViewProjection, inverseWorldView, lighting, hasNormal, hasColor;
        GLint materialDiffuse, materialAmbient, materialEmissive;
        GLint lightCount, lightToward, lightDiffuse, lightAmbient;
        GLint pointCoordinates, textureBound, texture;
        GLint colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
        GLint alphaTest, alphaFunc, alphaRef;
    } uniforms{};
};
