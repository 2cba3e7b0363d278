/*
 * Keeps one directional light record and the two working colours in step; StartSceneLight must
 * come first, because SetSceneLight fills in only the colours and relies on the type and direction
 * already being set.
 */
#include "render/SceneLight.h"

#include "device/GraphicsDevice.h"

D3DCOLORVALUE lightDiffuse;
D3DCOLORVALUE lightAmbient;

namespace {

D3DLIGHT9 sceneLight;

D3DCOLORVALUE Grey(float value) { return {value, value, value, value}; }

}  // namespace

void StartSceneLight() {
    sceneLight = D3DLIGHT9{};
    sceneLight.Type = D3DLIGHT_DIRECTIONAL;
    sceneLight.Direction = {0.0f, -1.0f, -1.0f};
    SetSceneLight(0.6f, 0.7f);
    device->LightEnable(0, TRUE);
}

void SetSceneLight(float diffuse, float ambient) {
    lightDiffuse = Grey(diffuse);
    lightAmbient = Grey(ambient);
    sceneLight.Diffuse = lightDiffuse;
    sceneLight.Ambient = lightAmbient;
    device->SetLight(0, &sceneLight);
}
