#pragma once
// Pieces the menu's screens share (MenuPanels, MenuJourneys, MenuGarage): the faces of their buttons, the
// screen header with its title, coin counter and back button, and button helpers.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiTypes.h"
#include "tools/scenegen/HudKit.h"
#include "tools/scenegen/MenuUi.h"

namespace engine {
class Button;
class Sprite;
class Text;
}  // namespace engine
class MenuUIManager;

namespace railcab::world::menu {

using engine::Color;
using engine::Icon;
using engine::Object;
using engine::Vec2;

struct Faces {
    std::shared_ptr<engine::Sprite> chosen, open, closed;       // slot and choice looks
    std::shared_ptr<engine::Sprite> tabOn, tabOff;               // tabs
    std::shared_ptr<engine::Sprite> soundOn, soundOff;           // speaker symbols
    std::shared_ptr<engine::Sprite> playBright, playDull;        // the download pop-up's play button
    std::shared_ptr<engine::Sprite> avatar;                      // the default profile picture
};
Faces makeFaces(std::map<std::string, std::string>& files);

inline engine::EventBinding call(Object* target, const std::string& component, const std::string& operation) {
    return hud::call(target, component, operation);
}
engine::EventBinding call(Object* target, const std::string& component, const std::string& operation, int arg);
// A call of the menu manager.
engine::EventBinding manager(MenuUIManager& m, const std::string& operation);

// A wide button at `anchor` of `parent` calling `calls`, answering `action`.
engine::Button* button(engine::Scene& s, Object* parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size,
                       Icon icon, const std::string& caption, const Color& c, std::vector<engine::EventBinding> calls,
                       const std::string& action = "");

// The header strip of a screen: title on the left after the back button, the coin counter on the right.
// Returns the coin counter's text.
engine::Text* header(engine::Scene& s, Object* screen, const std::string& title, std::vector<engine::EventBinding> back);

// A full-screen layer holding a centred card with a title; hidden. `card` receives the card.
Object* modal(engine::Scene& s, Object* parent, const std::string& name, Vec2 size, const std::string& title,
              Object** card);

// The journey list with its loading screen and download pop-up (MenuJourneys.cpp), and the garage
// (MenuGarage.cpp); each fills its part of `ui`. The journey list needs the garage's view and comes second.
void buildGarageScreen(engine::Scene& s, Object* canvas, const MenuHosts& hosts, MenuUi& ui, const Faces& f);
void buildJourneyScreen(engine::Scene& s, Object* canvas, MenuUi& ui, const Faces& f,
                        std::map<std::string, std::string>& files);

}  // namespace railcab::world::menu
