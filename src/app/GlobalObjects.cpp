// The game's global objects, defined in one place so that they are constructed in this
// order and destroyed in the reverse order: segment meshes, models, sound bank, input
// devices. The models and meshes thus release their device resources after the device.
#include "device/InputDevices.h"
#include "device/MeshModel.h"
#include "device/SoundBank.h"
#include "game/CarPhysics.h"
#include "render/SandParticles.h"
#include "render/SegmentMesh.h"

SegmentMesh segmentMeshes[segmentMeshCapacity];
MeshModel skyModel;
MeshModel carBodyModels[kCarModelSlots];
MeshModel carWheelModels[kCarModelSlots];
MeshModel carLampModels[kCarModelSlots];
SoundBank soundBank;
InputDevices inputDevices;
SandParticles sandParticles;

void EmitSandParticle(float x, float y, float z, int frames) { sandParticles.Emit(x, y, z, frames); }
