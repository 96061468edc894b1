#pragma once
#include "engine/core/TypeRegistry.h"

// Registers the rules of the line: speed-limit signs, red signals, station approaches, AI trains and traffic.
void registerRulesTypes(engine::TypeRegistry& registry);
