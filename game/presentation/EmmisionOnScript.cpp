/*
 * Both operations walk the same list and flip one shader keyword per material, passing over empty
 * entries.
 */
#include "game/presentation/EmmisionOnScript.h"

void EmmisionOnScript::EmmisionOnFunction() {
    for (const auto& m : emissionMat)
        if (m) m->enableKeyword(engine::Material::kEmissionKeyword);
}

void EmmisionOnScript::EmmisionOffFunction() {
    for (const auto& m : emissionMat)
        if (m) m->disableKeyword(engine::Material::kEmissionKeyword);
}
