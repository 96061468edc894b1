/*
 * Supplies the coach controller's cache folder and cuts its garage preview out of a template
 * instance.
 */
#include "game/content/MenuCoachController.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/BundleCache.h"

const char* MenuCoachController::folder() const { return BundleCache::kCoachFolder; }

std::vector<const char*> MenuCoachController::foldersToCreate() const { return {BundleCache::kCoachFolder}; }

engine::Object* MenuCoachController::makePreview(engine::Object& instance) {
    engine::Object* coach = instance.child(kPreviewChild);
    if (!coach) return nullptr;
    // Move the coach out first: destroying the instance would take a child still inside it along.
    // When nullptr is returned above, the instance is left for loadPreview to destroy.
    coach->setParent(Roller.get(), false);
    scene().destroyImmediate(&instance);
    if (auto* body = coach->getComponent<engine::Rigidbody>()) body->setKinematic(true);
    return coach;
}
