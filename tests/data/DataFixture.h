#pragma once
// A fresh in-memory preference store and runtime for each test.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/platform/prefs/PreferenceStore.h"
#include "engine/platform/prefs/Prefs.h"

class DataTest : public ::testing::Test {
protected:
    engine::PreferenceStore store;  // in memory until opened on a folder
    engine::Runtime runtime;
    engine::Scene& scene = runtime.resetScene("data");
    void SetUp() override { engine::Prefs::use(&store); }
    void TearDown() override { engine::Prefs::use(nullptr); }
    void frame() { runtime.frame(1 / 60.f); }
};
