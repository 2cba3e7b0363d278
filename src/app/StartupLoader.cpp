// The start-up loader: course 1, the game textures and course maps, the sky and car models,
// the sound effects, the fixed render states, the initial values, the best times, the
// ghost and the first music file.
#include "app/StartupLoader.h"

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Shell.h"
#include "course/Course.h"
#include "device/GameTextures.h"
#include "device/GraphicsDevice.h"
#include "device/MeshModel.h"
#include "device/SoundBank.h"
#include "device/VertexDeclarations.h"
#include "game/CameraState.h"
#include "game/CarTable.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "platform/FolderFrame.h"
#include "platform/Random.h"
#include "platform/d3dx9.h"
#include "render/SegmentMesh.h"
#include "storage/Music.h"
#include "storage/SavedFiles.h"

char startDir[_MAX_DIR];

static_assert(carCapacity == kCarModelSlots, "one model of each kind per car of the table");

namespace {

const D3DVERTEXELEMENT9 segmentVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
    {0, 24, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    {0, 28, D3DDECLTYPE_FLOAT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    D3DDECL_END(),
};

const D3DVERTEXELEMENT9 particleVertexElements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
    D3DDECL_END(),
};

// Shows a start-up failure and gives the 0 result.
int ShowError(const char* text) {
    MessageBoxA(mainWindow, text, "Error", MB_OK);
    return 0;
}

void LoadGameTextures() {
    for (int32_t i = 0; i < kGameTextureCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Texture%d.dds", i);
        if (FAILED(D3DXCreateTextureFromFileA(device, name, &gameTextures[i]))) {
            gameTextures[i] = nullptr;
            ShowError("Texture Load Error");
        }
        textureCount += 1;
    }
}

void LoadCourseMaps() {
    for (int32_t course = 1; course <= 3; ++course) {
        char name[32];
        std::snprintf(name, sizeof name, "map%d.dds", course);
        if (FAILED(D3DXCreateTextureFromFileA(device, name, &courseMapTextures[course]))) {
            courseMapTextures[course] = nullptr;
            ShowError("Map Texture Load Error");
        }
    }
}

// A car model that fails to load is reported by its file name.
int LoadCarModel(MeshModel& model, const char* file) {
    if (model.Load(file)) return 1;
    return ShowError((std::string(file) + " Load Error").c_str());
}

// The car table and each car's body, lamp and wheel models. The models of every car read
// whole are loaded in table order; a table that cannot be opened, is malformed or holds
// no car then ends the start-up with its own message.
int LoadCars() {
    CarModelNames names[carCapacity];
    int tableRead = ReadCarTable("car.txt", names);
    for (int32_t i = 0; i < carCount; ++i) {
        if (!LoadCarModel(carBodyModels[i], names[i].body)) return 0;
        if (!LoadCarModel(carLampModels[i], names[i].lamp)) return 0;
        if (!LoadCarModel(carWheelModels[i], names[i].wheel)) return 0;
    }
    if (!tableRead || carCount == 0) return ShowError("car.txt Load Error");
    return 1;
}

// Each wave reports its own failure after the sound bank's message; none is fatal.
void LoadWaves() {
    const char* waves[] = {"engine.wav", "ground.wav", "select.wav"};
    for (uint16_t slot = 0; slot < 3; ++slot) {
        if (!soundBank.LoadWave(waves[slot], slot)) ShowError((std::string(waves[slot]) + " Load Error").c_str());
    }
}

// Everything read from the data folder; the working directory is back at startDir after.
int LoadDataFolder() {
    FolderFrame dataFolder("./data/");
    if (!dataFolder.Entered()) return ShowError("GetDir Error");
    if (!LoadStartupCourse()) return 0;
    LoadGameTextures();
    LoadCourseMaps();
    if (!skyModel.Load("sora.x")) return ShowError("SoraMesh Load Error");
    if (!LoadCars()) return 0;
    if (soundAvailable == 1) LoadWaves();
    return 1;
}

DWORD FloatBits(float value) { return std::bit_cast<DWORD>(value); }

// The render states that hold for the whole run; the renderer changes only the cull mode,
// z-writing and the mip filter.
void SetFixedRenderStates(float largestPointSize) {
    device->SetRenderState(D3DRS_ZENABLE, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_ALPHAREF, 1);
    device->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device->SetRenderState(D3DRS_POINTSPRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_POINTSCALEENABLE, FALSE);
    device->SetRenderState(D3DRS_POINTSIZE_MIN, FloatBits(1.0f));
    device->SetRenderState(D3DRS_POINTSIZE_MAX, FloatBits(largestPointSize));
    device->SetRenderState(D3DRS_POINTSCALE_A, FloatBits(0.0f));
    device->SetRenderState(D3DRS_POINTSCALE_B, FloatBits(0.0f));
    device->SetRenderState(D3DRS_POINTSCALE_C, FloatBits(1.0f));
}

// Sets the fixed states and draws every segment mesh once, so that the meshes are on the
// device before the first frame; nothing is presented.
void PrepareDevice(float largestPointSize) {
    device->SetVertexDeclaration(meshVertexDecl);
    if (FAILED(device->BeginScene())) return;
    SetFixedRenderStates(largestPointSize);
    for (int32_t i = 0; i < segmentCount; ++i) segmentMeshes[i].Draw();
    device->EndScene();
}

void SetInitialValues() {
    raceTick = -180;
    if (soundAvailable == 1) {
        // The engine and ground loops play silently for the whole run; the race and replay
        // steps set their volume and frequency.
        soundBank.PlayWith(0, 1, -10000, 0, 5000);
        soundBank.PlayWith(1, 1, -10000, 0, 15000);
    }
    gameState = MainMenu;
    playerCarState.nextCheckpoint = 2;
    transmission = 0;
    selectedCar = 0;
    StartFlyThroughOver();
    bestTimeTrialMs = noTimeMs;
    bestVersusMs = noTimeMs;
}

}  // namespace

int InitGame() {
    crt::srand(crt::time());
    float largestPointSize = deviceCaps.MaxPointSize;
    if (_getcwd(startDir, sizeof startDir) == nullptr) return ShowError("GetDir Error");
    if (FAILED(device->CreateVertexDeclaration(segmentVertexElements, &meshVertexDecl)))
        return ShowError("CreateVertexDeclaratoin Error");
    if (FAILED(device->CreateVertexDeclaration(particleVertexElements, &particleVertexDecl)))
        return ShowError("CreateVertexDeclaratoin2 Error");
    if (!LoadDataFolder()) return 0;
    PrepareDevice(largestPointSize);
    SetInitialValues();
    LoadBestTimes();
    ghostRun.ghostAvailable = LoadGhost();
    if (ListMusicFiles() > 0) StartMusic();
    _chdir(startDir);
    return 1;
}
