// The GLSL programs that draw everything the way Direct3D 9's fixed-function pipeline
// does for the states the game uses: row-vector transforms with Direct3D's 0..1 clip depth,
// per-vertex lighting by directional lights with the vertex colour as diffuse material,
// texture stage 0 and the alpha test.
#pragma once

#include <epoxy/gl.h>

#include <vector>

constexpr int kMaxLights = 8;

// What a draw chooses of the fixed-function pipeline. Each set of choices gets a program of
// its own with them as constants, so that the software rasteriser runs only the code the draw
// needs: its cost is in the fragments, and few sets occur in a frame.
struct FixedFunctionChoices {
    bool lighting;
    bool hasNormal, hasColor;
    int lightCount;
    bool textureBound;
    bool pointCoordinates;  // texture coordinates run across each point sprite
    int colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
    bool alphaTest;
    int alphaFunc;
    bool operator==(const FixedFunctionChoices&) const = default;
};

// The values a program reads for one draw, already reduced to GL's terms.
struct FixedFunctionValues {
    float worldViewProjection[16];  // row-vector matrix, row-major
    float inverseWorldView[9];      // inverse of World * View's upper 3 x 3, row-major
    float materialDiffuse[4], materialAmbient[4], materialEmissive[4];
    float lightToward[kMaxLights][3];  // unit vector toward each light, in view space
    float lightDiffuse[kMaxLights][4];
    float lightAmbient[kMaxLights][4];
    float alphaRef;  // 0..255
};

struct FixedFunctionInputs {
    FixedFunctionChoices choices;
    FixedFunctionValues values;
};

class GlFixedFunction {
public:
    // False when the program of Direct3D's initial state does not compile or link.
    bool Build();
    void Release();
    // False when the program for the inputs' choices does not compile or link. The plain
    // program reads every choice as a uniform, as one program for all draws would; tests
    // draw with it to show that the pictures do not depend on the programs' choices.
    bool Use(const FixedFunctionInputs& inputs, bool plain);

private:
    struct Program {
        FixedFunctionChoices choices;
        bool plain = false;
        GLuint name = 0;
        struct {
            GLint worldViewProjection, inverseWorldView, materialDiffuse, materialAmbient, materialEmissive;
            GLint lightToward, lightDiffuse, lightAmbient, alphaRef;
        } uniforms{};
        FixedFunctionValues sent{};
        bool anythingSent = false;
    };
    Program* ProgramFor(const FixedFunctionChoices& asDrawn, bool plain);

    std::vector<Program> programs;
    Program* current = nullptr;
};
