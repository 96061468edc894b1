#pragma once
namespace engine {
class TypeRegistry;
}

// The adverts', rewards' and achievements' behaviours.
void registerAdsTypes(engine::TypeRegistry& registry);
