#pragma once
// ShowCrops — a scenery panel: three buttons each show or hide a group of scenery (green crops, yellow crops,
// trees) with its check mark; Restart goes back to the first scene of the build.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ShowCrops : public engine::Behaviour {
public:
    engine::Ref<engine::Object> greenCrops, yellowCrops, tree;
    engine::Ref<engine::Object> greenCropsChk, yellowCropsChk, treeChk;

    void ShowGreenCrops() { toggle(greenCrops, greenCropsChk); }
    void ShowYellowCrops() { toggle(yellowCrops, yellowCropsChk); }
    void ShowTree() { toggle(tree, treeChk); }
    void Restart();

private:
    static void toggle(const engine::Ref<engine::Object>& group, const engine::Ref<engine::Object>& check);
};
