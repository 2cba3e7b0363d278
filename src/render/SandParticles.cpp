// Stand-in until particles are drawn: only the enabled flag is kept.
#include "render/SandParticles.h"

void SandParticles::SetEnabled(int on) { enabled = on; }
void SandParticles::Emit(float, float, float, int) {}
int SandParticles::Draw() { return enabled ? 1 : 0; }
