#pragma once
// engine::HttpService — the frame loop's hook for the http module: at the start of each frame it polls the
// requests handed to Http::sendAndForget, so a report the game does not wait for still goes out.
#include "engine/core/Runtime.h"
#include "engine/platform/http/HttpRequest.h"

namespace engine {

class HttpService : public Service {
public:
    void beginFrame(Runtime&) override { Http::update(); }
};

}  // namespace engine
