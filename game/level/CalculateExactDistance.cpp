/*
 * Measures the check points once at start, passing each pair through Distance(), which leaves its
 * result in _Dist for the caller to pick up before the next call.
 */
#include "game/level/CalculateExactDistance.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

void CalculateExactDistance::start() {
    Totaldist = 0;
    // Written as i + 1 < size so that an empty list does not wrap the unsigned size.
    for (std::size_t i = 0; i + 1 < _allCheckPtsTrfm.size(); ++i) {
        // An empty entry drops the segments on both sides of it; its neighbours are not joined
        // directly.
        if (!_allCheckPtsTrfm[i] || !_allCheckPtsTrfm[i + 1]) continue;
        Distance(_allCheckPtsTrfm[i]->position(), _allCheckPtsTrfm[i + 1]->position());
        engine::Log::debug("temp  distance==" + std::to_string(_Dist));
        Totaldist += _Dist;
    }
    tempAlldis = Totaldist;
    engine::Log::debug("Total distance==" + std::to_string(Totaldist));
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (indexNo < 0 || std::size_t(indexNo) >= _allCheckPtsTrfm.size() || _allCheckPtsTrfm.empty() ||
        !_allCheckPtsTrfm.front() || !_allCheckPtsTrfm[std::size_t(indexNo)]) {
        engine::Log::warning("CalculateExactDistance: no check point " + std::to_string(indexNo));
        return;
    }
    // A straight line, not the way along the route: with legs of 3 and 4 at a right angle, the
    // total is 7 and this is 5.
    Distance(_allCheckPtsTrfm.front()->position(), _allCheckPtsTrfm[std::size_t(indexNo)]->position());
    loaclDist = _Dist;
    engine::Log::debug("loacal Distance===" + std::to_string(loaclDist));
}

void CalculateExactDistance::Distance(const engine::Vec3& a, const engine::Vec3& b) {
    _Dist = glm::distance(a, b);
    _intDis = int(_Dist);
}
