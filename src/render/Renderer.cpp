#include "render/Renderer.h"

#include <algorithm>

#include "course/Course.h"
#include "device/GraphicsDevice.h"
#include "device/MeshModel.h"
#include "device/VertexDeclarations.h"
#include "game/GameState.h"
#include "game/RaceState.h"
#include "game/Selection.h"
#include "game/SettingValues.h"
#include "game/ShellState.h"
#include "render/Cameras.h"
#include "render/CarDrawing.h"
#include "render/CarShadow.h"
#include "render/SandParticles.h"
#include "render/SceneLight.h"
#include "render/SegmentMesh.h"
#include "render/SpritePass.h"

namespace {

bool LiveTimeTrial(u32 state) {
    return state == TimeTrialRace || state == TimeTrialFinished || state == PauseTimeTrial;
}

void SetWorld(const D3DXMATRIX& world) { device->SetTransform(D3DTS_WORLD, &world); }

// The sky model at three times its size with its origin at (x, y, z), unshaded: from here
// to the end of the frame the light has diffuse 0 and ambient 1.
void DrawSky(double x, double y, double z) {
    D3DXMATRIX translation, scaling;
    D3DXMatrixTranslation(&translation, static_cast<float>(x / 3), static_cast<float>(y / 3),
                          static_cast<float>(z / 3));
    D3DXMatrixScaling(&scaling, 3.0f, 3.0f, 3.0f);
    SetWorld(translation * scaling);
    SetSceneLight(0.0f, 1.0f);
    skyModel.Draw();
}

void DrawSkyAboutPlayerCar() {
    DrawSky(5 * playerCarState.position.x, playerCarState.position.y, 5 * playerCarState.position.z);
}

void DrawSkyAboutEye() { DrawSky(cameras.cameraEyeX, cameras.cameraEyeY, cameras.cameraEyeZ); }

void DrawPlayerCar() {
    StepSmoothedPitch(cameras.playerSmoothedPitch, playerCarState, selectedCar, drawnCarPitchStep);
    DrawCar(DrawnCar::Player);
}

// The computer car is drawn with its counter-clockwise faces culled.
void DrawComputerCar() {
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    StepSmoothedPitch(cameras.cpuSmoothedPitch, cpuCarState, cpuCar, drawnCarPitchStep);
    DrawCar(DrawnCar::Computer);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void DrawShadowOf(const CarState& car, int32_t carIndex) {
    DrawCarShadow(car.position.x, car.position.z, car.heading, carIndex);
}

// The live races: from inside the player car, which is not drawn.
void DrawInCarView(bool versus) {
    StepSmoothedPitch(cameras.playerSmoothedPitch, playerCarState, selectedCar, inCarPitchStep);
    InCarCamera();
    SetProjection();
    if (versus) DrawComputerCar();
    DrawSkyAboutPlayerCar();
    if (versus) DrawShadowOf(cpuCarState, cpuCar);
}

// The replays, their ends, pauses and save prompts.
void DrawReplayView(bool versus) {
    ReplayCamera();
    SetProjection();
    if (versus) DrawComputerCar();
    DrawPlayerCar();
    DrawSkyAboutEye();
    DrawShadowOf(playerCarState, selectedCar);
    if (versus) DrawShadowOf(cpuCarState, cpuCar);
}

// The car selects: the turning car under the turntable camera, then the fly-through's view
// for everything after it, so the car stands in front of the moving course.
void DrawCarSelectView() {
    TurntableView();
    SetProjection();
    DrawCar(DrawnCar::Turntable);
    FlyThroughCamera();
    DrawSkyAboutEye();
}

void DrawMenuView() {
    SetProjection();
    FlyThroughCamera();
    DrawSkyAboutEye();
}

// A state above the last one draws no 3D view.
void Draw3DView(u32 state) {
    switch (state) {
        case TimeTrialRace:
        case TimeTrialFinished:
        case PauseTimeTrial: DrawInCarView(false); break;
        case TimeTrialReplay:
        case TimeTrialReplayEnd:
        case TimeTrialSavePrompt:
        case PauseTimeTrialReplay: DrawReplayView(false); break;
        case TimeTrialCarSelect:
        case VersusCarSelect: DrawCarSelectView(); break;
        case MainMenu:
        case ReplayList:
        case Settings:
        case TimeTrialCourseSelect:
        case VersusCourseSelect: DrawMenuView(); break;
        case VersusRace:
        case VersusFinished:
        case PauseVersus: DrawInCarView(true); break;
        case VersusReplay:
        case VersusReplayEnd:
        case VersusSavePrompt:
        case PauseVersusReplay: DrawReplayView(true); break;
        default: break;
    }
}

// The course is drawn unshaded, with the light's colours as its material.
void SetUpCourse() {
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    D3DMATERIAL9 material{};
    material.Diffuse = lightDiffuse;
    material.Ambient = lightAmbient;
    device->SetMaterial(&material);
    device->SetVertexDeclaration(meshVertexDecl);
    D3DXMATRIX identity;
    D3DXMatrixTranslation(&identity, 0.0f, 0.0f, 0.0f);
    SetWorld(identity);
}

void DrawCourseWindow() {
    int32_t meshes[segmentMeshCapacity];
    const int32_t count = CourseWindow(meshes);
    for (int32_t i = 0; i < count; ++i) segmentMeshes[meshes[i]].Draw();
}

// The ghost shows in the time trial's race and replay while its run lasts.
bool GhostShown() {
    const u32 state = gameState;
    const bool timeTrial = LiveTimeTrial(state) || state == TimeTrialReplay || state == TimeTrialReplayEnd ||
                           state == PauseTimeTrialReplay;
    const int32_t ghostTick = LiveTimeTrial(state) ? raceTick : replayTick;
    return timeTrial && ghostEnabled == 1 && ghostRun.ghostAvailable == 1 && ghostRun.ghostTicks > ghostTick;
}

// Translucent, without writing depth, its counter-clockwise faces culled.
void DrawGhost() {
    StepSmoothedPitch(cameras.ghostSmoothedPitch, ghostCarState, ghostRun.ghostCar, drawnCarPitchStep);
    device->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    DrawCar(DrawnCar::Ghost);
    device->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
}

void DrawScene() {
    device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
    StartSceneLight();
    Draw3DView(gameState);
    SetUpCourse();
    DrawCourseWindow();
    sandParticles.Draw();
    if (GhostShown()) DrawGhost();
}

}  // namespace

int32_t CourseWindow(int32_t meshes[segmentMeshCapacity]) {
    const int32_t n = segmentCount;
    if (n <= 0) return 0;
    const int32_t range = std::clamp(viewRange, 0, widestViewRange);
    const int32_t centre = playerCarState.segment;
    int32_t count = 0;
    for (int32_t k = centre - range; k <= centre + range - 1; ++k) meshes[count++] = ((k % n) + n) % n;
    return count;
}

int RenderFrame() {
    if (device == nullptr) return 1;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xFF000000, 1.0f, 0);
    if (FAILED(device->BeginScene())) {
        MessageBoxA(mainWindow, "BeginScene Error", "Error", MB_OK);
    } else {
        DrawScene();
        DrawSpritePass();
        device->EndScene();
    }
    if (device->Present(nullptr, nullptr, nullptr, nullptr) == D3DERR_DEVICELOST)
        MessageBoxA(mainWindow, "Device is lost", "Error", MB_OK);
    return 1;
}
