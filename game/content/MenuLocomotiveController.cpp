/*
 * Prepares locomotive previews from whole template instances, names the folders needed at start-up
 * and logs the index of a saved model.
 */
#include "game/content/MenuLocomotiveController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/content/BundleCache.h"

const char* MenuLocomotiveController::folder() const { return BundleCache::kLocoFolder; }

// start() creates just the folders listed here, so the controller's own must be among them.
std::vector<const char*> MenuLocomotiveController::foldersToCreate() const {
    return {BundleCache::kLocoFolder, BundleCache::kCoachFolder};
}

engine::Object* MenuLocomotiveController::makePreview(engine::Object& instance) {
    if (auto* body = instance.getComponent<engine::Rigidbody>()) body->setKinematic(true);
    if (auto* light = instance.getComponentInChildren<engine::Light>(true)) light->object().setActive(false);
    for (auto* camera : instance.getComponentsInChildren<engine::Camera>(true)) camera->object().setActive(false);
    return &instance;
}

// Runs before saveModel tests the index, so -1 can arrive for a name outside the catalogue.
void MenuLocomotiveController::logSavedIndex(int catalogueIndex) {
    engine::Log::info("PreEngine List Downloaded Train Index==" + std::to_string(catalogueIndex));
}
