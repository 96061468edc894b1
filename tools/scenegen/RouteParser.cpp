/*
 * Turns route text into a LineDef, line by line, and throws a SourceError at the first fault.
 * Reader splits a raw line into a Directive and converts its text to numbers and vectors; Parser
 * looks the keyword up in a table and passes the Directive to a handler that fills the LineDef
 * being built. An open branch is held apart until its 'end' and takes the segments read meanwhile.
 * Rules that need only earlier lines are checked in the handlers; references that may point
 * forward wait for check(), which run() calls after the last line.
 */
#include "tools/scenegen/RouteParser.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

namespace railcab::world {

// The message has the form file:line: text, for example yard.route:12: no track named 'x'. File
// and line are also kept as fields, so a catcher needn't parse them out of the text.
SourceError::SourceError(const std::string& f, int l, const std::string& message)
    : std::runtime_error(f + ":" + std::to_string(l) + ": " + message), file(f), line(l) {}

// Linear search by exact name. The pointer leads into the tracks vector, so it must not be kept
// across a change to that vector; null means there is no such track.
const TrackDef* LineDef::track(const std::string& n) const {
    for (const TrackDef& t : tracks)
        if (t.name == n) return &t;
    return nullptr;
}

const StationDef* LineDef::station(const std::string& id) const {
    for (const StationDef& s : stations)
        if (s.id == id) return &s;
    return nullptr;
}

// Sums the main line's segments only; branches do not count. Chainages are checked against this
// total.
double LineDef::length() const {
    double total = 0;
    for (const Segment& s : segments) total += s.length;
    return total;
}

namespace {

// u. 100 km is a journey of hours, and single-precision positions still hold millimetres there; a longer line
// (or branch) is a slip of the keyboard that would otherwise be cut into millions of pieces.
constexpr double kLongestLine = 100000;

// One directive: the keyword, its bare words and its key=value pairs.
struct Directive {
    std::string keyword;
    std::vector<std::string> words;
    // Values stay as text, without their quotes, until a handler converts them, so that a
    // conversion error can name the key and the line.
    std::map<std::string, std::string> values;
    SourceLocation where;
};

class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Declared noreturn because callers rely on it: they use values straight after a failed test
    // would have thrown, and mutableTrack ends on this call without returning anything.
    [[noreturn]] void fail(const SourceLocation& at, const std::string& message) const {
        throw SourceError(at.file, at.line, message);
    }

    // The first token becomes the keyword, whatever it contains. A blank or comment-only line
    // gives a Directive with an empty keyword, which run() skips.
    Directive split(const std::string& raw, int line) const {
        Directive d;
        d.where = {file_, line};
        std::vector<std::string> tokens = tokenize(raw, d.where);
        if (tokens.empty()) return d;
        d.keyword = tokens.front();
        for (size_t i = 1; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            // Only the first '=' separates, so a value may itself contain one: a=b=c gives key a
            // and value b=c. Quotes are already gone here, so name="North Yard" arrives as the
            // single token name=North Yard.
            size_t eq = t.find('=');
            if (eq == std::string::npos) {
                d.words.push_back(t);
                continue;
            }
            std::string key = t.substr(0, eq);
            if (key.empty()) fail(d.where, "a value without a key: '" + t + "'");
            if (d.values.count(key)) fail(d.where, "key '" + key + "' given twice");
            d.values[key] = t.substr(eq + 1);
        }
        return d;
    }

    // from_chars ignores the locale, so the decimal sign is always a point. It also accepts no
    // leading space or plus sign.
    double number(const Directive& d, const std::string& text, const std::string& what) const {
        double v = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        // Three separate cases: text that is no number or out of range, trailing characters as in
        // 12m, and the words inf and nan, which from_chars accepts and which would slip through
        // later range tests.
        if (ec != std::errc() || ptr != end || !std::isfinite(v))
            fail(d.where, what + " must be a number, not '" + text + "'");
        return v;
    }

    int whole(const Directive& d, const std::string& text, const std::string& what) const {
        double v = number(d, text, what);
        // The range is tested before the cast, because converting a double that does not fit an
        // int is undefined behaviour. 4.0 and 1e3 pass as 4 and 1000; 3.5 fails.
        if (v != std::floor(v) || v < INT_MIN || v > INT_MAX) fail(d.where, what + " must be a whole number, not '" + text + "'");
        return static_cast<int>(v);
    }

    glm::dvec3 vector(const Directive& d, const std::string& text, const std::string& what) const {
        std::vector<std::string> parts = list(text, ',');
        if (parts.size() != 3) fail(d.where, what + " must be x,y,z, not '" + text + "'");
        return {number(d, parts[0], what), number(d, parts[1], what), number(d, parts[2], what)};
    }

    // Empty parts are dropped, so a trailing separator adds nothing and an empty text gives an
    // empty list. Parts are not trimmed: a space inside a quoted list stays in its part.
    static std::vector<std::string> list(const std::string& text, char sep) {
        std::vector<std::string> out;
        std::stringstream in(text);
        std::string part;
        while (std::getline(in, part, sep))
            if (!part.empty()) out.push_back(part);
        return out;
    }

private:
    // Quotes group characters and are then removed; they may start in the middle of a token.
    // Outside quotes white space ends a token and # ends the line, even directly after a letter;
    // inside quotes both are ordinary characters.
    std::vector<std::string> tokenize(const std::string& raw, const SourceLocation& at) const {
        std::vector<std::string> tokens;
        std::string cur;
        // 'any' records that the current token had a quote, so that "" still counts as a token
        // although no characters were collected.
        bool quoted = false, any = false;
        for (char c : raw) {
            if (c == '"') {
                quoted = !quoted;
                any = true;
                continue;
            }
            if (!quoted && c == '#') break;
            // The cast is needed because isspace is undefined for negative char values, as UTF-8
            // bytes can be. A carriage return counts as white space, so files with CRLF line ends
            // parse the same.
            if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
                if (any || !cur.empty()) tokens.push_back(cur);
                cur.clear();
                any = false;
                continue;
            }
            cur += c;
        }
        if (quoted) fail(at, "a quote is not closed");
        if (any || !cur.empty()) tokens.push_back(cur);
        return tokens;
    }

    std::string file_;
};

class Parser {
public:
    explicit Parser(const std::string& file) : r_(file), file_(file) {}

    // Good for one call per Parser, since the result is moved out of line_ at the end.
    LineDef run(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int lineNo = 0;
        while (std::getline(in, raw)) {
            ++lineNo;
            Directive d = r_.split(raw, lineNo);
            if (d.keyword.empty()) continue;
            handle(d);
        }
        // With no directive to blame, the error names the last line read, or 0 for empty text. An
        // unclosed branch is reported at its own opening line instead.
        if (!sawLine_) r_.fail({file_, lineNo}, "no 'line' directive");
        if (branch_) r_.fail(branch_->where, "branch '" + branch_->name + "' has no 'end'");
        check();
        return std::move(line_);
    }

private:
    using Handler = void (Parser::*)(const Directive&);

    void handle(const Directive& d) {
        static const std::unordered_map<std::string, Handler> table = {
            {"line", &Parser::onLine},       {"straight", &Parser::onStraight}, {"curve", &Parser::onCurve},
            {"grade", &Parser::onGrade},     {"track", &Parser::onTrack},       {"spacing", &Parser::onSpacing},
            {"branch", &Parser::onBranch},   {"end", &Parser::onEnd},           {"station", &Parser::onStation},
            {"item", &Parser::onItem},       {"journey", &Parser::onJourney},
        };
        auto it = table.find(d.keyword);
        if (it == table.end()) r_.fail(d.where, "unknown directive '" + d.keyword + "'");
        // Tested after the lookup, so a misspelt first keyword is reported as unknown rather than
        // as misplaced.
        if (!sawLine_ && d.keyword != "line") r_.fail(d.where, "'" + d.keyword + "' before the 'line' directive");
        (this->*(it->second))(d);
    }

    // Every key of `d` must be among `allowed`; `required` must all be there.
    void keys(const Directive& d, std::set<std::string> allowed, const std::set<std::string>& required) const {
        // 'allowed' is a copy, so the required keys can be merged into it and callers list each
        // key once. Handlers call this before values.at(), which would otherwise throw
        // std::out_of_range without file or line.
        for (const auto& k : required) allowed.insert(k);
        for (const auto& [k, v] : d.values)
            if (!allowed.count(k)) r_.fail(d.where, "'" + d.keyword + "' has no key '" + k + "'");
        for (const auto& k : required)
            if (!d.values.count(k)) r_.fail(d.where, "'" + d.keyword + "' needs " + k + "=");
    }

    const std::string& word(const Directive& d, size_t i, const std::string& what) const {
        if (d.words.size() <= i) r_.fail(d.where, "'" + d.keyword + "' needs " + what);
        return d.words[i];
    }

    double num(const Directive& d, const std::string& key) const { return r_.number(d, d.values.at(key), key); }
    int wholeNum(const Directive& d, const std::string& key) const { return r_.whole(d, d.values.at(key), key); }
    double numOr(const Directive& d, const std::string& key, double fallback) const {
        return d.values.count(key) ? num(d, key) : fallback;
    }

    // Straights and curves go to the open branch if there is one, else to the main line. The other
    // handlers write to line_ even between 'branch' and 'end'.
    std::vector<Segment>& segments() { return branch_ ? branch_->segments : line_.segments; }

    void onLine(const Directive& d) {
        if (sawLine_) r_.fail(d.where, "a second 'line' directive; one line per file");
        keys(d, {"heading", "maxpiece"}, {"start"});
        sawLine_ = true;
        line_.name = word(d, 0, "a name");
        line_.where = d.where;
        line_.start = r_.vector(d, d.values.at("start"), "start");
        line_.heading = numOr(d, "heading", 0);
        line_.maxPiece = numOr(d, "maxpiece", 25);
        // A lower bound on the piece length also keeps zero and negative values away from code
        // that divides the line by it.
        if (line_.maxPiece < 1) r_.fail(d.where, "maxpiece must be at least 1 u");
    }

    void onStraight(const Directive& d) {
        keys(d, {}, {});
        Segment s;
        s.length = r_.number(d, word(d, 0, "a length"), "length");
        if (s.length <= 0) r_.fail(d.where, "a straight needs a positive length");
        s.where = d.where;
        segments().push_back(s);
    }

    // The angle is in degrees and its sign gives the direction of the turn; the length uses its
    // magnitude. Radius 300 with angle -90 gives 300 * 90 * pi / 180, about 471.2 u.
    void onCurve(const Directive& d) {
        keys(d, {}, {"radius", "angle"});
        Segment s;
        s.radius = num(d, "radius");
        s.angle = num(d, "angle");
        if (s.radius <= 0) r_.fail(d.where, "a curve needs a positive radius");
        if (s.angle == 0 || std::abs(s.angle) >= 180) r_.fail(d.where, "a curve's angle must be within (-180, 180) and not 0");
        s.length = s.radius * std::abs(s.angle) * M_PI / 180.0;
        s.where = d.where;
        segments().push_back(s);
    }

    void onGrade(const Directive& d) {
        keys(d, {"easing"}, {"at", "permille"});
        GradeChange g{num(d, "at"), num(d, "permille"), numOr(d, "easing", 200)};
        // Comparing with the last entry is enough to keep the whole list strictly ascending; two
        // changes at the same chainage are refused.
        if (!line_.grades.empty() && g.at <= line_.grades.back().at)
            r_.fail(d.where, "grade changes must be in chainage order");
        if (g.easing < 0) r_.fail(d.where, "easing must not be negative");
        line_.grades.push_back(g);
    }

    void onTrack(const Directive& d) {
        keys(d, {"offset"}, {});
        TrackDef t;
        t.name = word(d, 0, "a name");
        if (line_.track(t.name)) r_.fail(d.where, "track '" + t.name + "' defined twice");
        t.offset = numOr(d, "offset", 0);
        t.where = d.where;
        line_.tracks.push_back(t);
    }

    // The track must already be defined above this line, unlike the tracks named by branches,
    // items and journeys, which check() looks up at the end.
    void onSpacing(const Directive& d) {
        keys(d, {}, {"at", "length", "offset"});
        TrackDef* t = mutableTrack(d, word(d, 0, "a track name"));
        SpacingChange c{num(d, "at"), num(d, "length"), num(d, "offset")};
        if (c.length <= 0) r_.fail(d.where, "a spacing change needs a positive length");
        // A change covers at to at + length, and the next may begin exactly where it ends: after
        // at=100 length=50, at=150 passes and at=149 fails.
        if (!t->changes.empty() && c.at < t->changes.back().at + t->changes.back().length)
            r_.fail(d.where, "spacing changes of a track must not overlap");
        t->changes.push_back(c);
    }

    void onBranch(const Directive& d) {
        if (branch_) r_.fail(d.where, "branch inside branch '" + branch_->name + "'");
        keys(d, {"route"}, {"track", "at", "ends"});
        // Set before the values are validated, which is harmless because a failure throws out of
        // the whole parse. From here until onEnd, segments() returns this branch's list.
        branch_ = BranchDef{};
        branch_->name = word(d, 0, "a name");
        branch_->track = d.values.at("track");
        branch_->at = num(d, "at");
        const std::string& ends = d.values.at("ends");
        if (ends != "block" && ends != "rejoin") r_.fail(d.where, "a branch ends at a block or rejoins, not '" + ends + "'");
        branch_->ends = ends == "block" ? BranchDef::End::Block : BranchDef::End::Rejoin;
        const std::string route = d.values.count("route") ? d.values.at("route") : "main";
        if (route != "main" && route != "branch") r_.fail(d.where, "a route takes the main line or the branch, not '" + route + "'");
        branch_->routeTakesBranch = route == "branch";
        branch_->where = d.where;
    }

    void onEnd(const Directive& d) {
        if (!branch_) r_.fail(d.where, "'end' without a branch");
        if (branch_->segments.empty()) r_.fail(d.where, "branch '" + branch_->name + "' has no segments");
        line_.branches.push_back(std::move(*branch_));
        // Moving from an optional leaves it engaged. Without the reset, later segments would land
        // in the emptied branch and the next 'branch' would be refused as nested.
        branch_.reset();
    }

    void onStation(const Directive& d) {
        keys(d, {"number", "building"}, {"name", "from", "to", "platforms"});
        StationDef s;
        s.id = word(d, 0, "an id");
        if (line_.station(s.id)) r_.fail(d.where, "station '" + s.id + "' defined twice");
        s.number = d.values.count("number") ? wholeNum(d, "number") : 0;
        s.name = d.values.at("name");
        s.from = num(d, "from");
        s.to = num(d, "to");
        if (s.to <= s.from) r_.fail(d.where, "a platform's 'to' must lie beyond its 'from'");
        for (const std::string& p : Reader::list(d.values.at("platforms"), ',')) {
            size_t colon = p.find(':');
            // Each entry splits at its first colon: main:left gives track main and side left. The
            // side is checked at once, the track name in check().
            if (colon == std::string::npos) r_.fail(d.where, "a platform is TRACK:left or TRACK:right, not '" + p + "'");
            PlatformDef pd{p.substr(0, colon), p.substr(colon + 1)};
            side(d, pd.side);
            s.platforms.push_back(pd);
        }
        if (d.values.count("building")) {
            s.buildingSide = d.values.at("building");
            side(d, s.buildingSide);
        }
        s.where = d.where;
        line_.stations.push_back(s);
    }

    void onItem(const Directive& d) {
        ItemDef item;
        item.kind = word(d, 0, "a kind");
        // keys() is not used here because the permitted keys depend on the kind of item.
        // Everything except track and at is passed on in item.values as text.
        if (!d.values.count("track") || !d.values.count("at")) r_.fail(d.where, "'item' needs track= and at=");
        item.track = d.values.at("track");
        item.at = num(d, "at");
        item.values = d.values;
        item.values.erase("track");
        item.values.erase("at");
        item.where = d.where;
        itemValues(d, item);
        line_.items.push_back(item);
    }

    // The values the scene generator and the journey planner read as numbers, checked here so that a
    // misspelt one is an error at its line rather than a failed conversion deep in the generator.
    void itemValues(const Directive& d, const ItemDef& item) const {
        // Pairs a kind with the key it cannot do without: a sign needs limit, a bridge needs
        // length.
        for (const auto& [kind, key] : {std::pair{"sign", "limit"}, std::pair{"bridge", "length"}})
            if (item.kind == kind && !item.values.count(key)) r_.fail(d.where, "'" + item.kind + "' needs " + key + "=");
        // Applies to items of every kind that carry these keys. The number is read from the
        // directive, which still holds the same text.
        for (const char* key : {"limit", "length"})
            if (item.values.count(key) && !(num(d, key) > 0)) r_.fail(d.where, std::string(key) + " must be positive");
        auto group = item.values.find("group");
        // The test for "all" comes first, so that wholeNum never sees that word and rejects it as
        // a malformed number.
        if (group != item.values.end() && group->second != "all" && wholeNum(d, "group") < 0)
            r_.fail(d.where, "group is all or a layout group from 0, not '" + group->second + "'");
    }

    // 'start' is a position x,y,z here, not a chainage. Direction defaults to forward, and without
    // 'stops' the list stays empty; the destination is always required.
    void onJourney(const Directive& d) {
        keys(d, {"stops", "direction"}, {"track", "start", "yaw", "destination", "time", "group"});
        JourneyDef j;
        j.number = r_.whole(d, word(d, 0, "a number"), "journey number");
        j.track = d.values.at("track");
        std::string dir = d.values.count("direction") ? d.values.at("direction") : "forward";
        if (dir != "forward" && dir != "reverse") r_.fail(d.where, "direction is forward or reverse, not '" + dir + "'");
        j.reverse = dir == "reverse";
        j.start = r_.vector(d, d.values.at("start"), "start");
        j.yaw = num(d, "yaw");
        if (d.values.count("stops")) j.stops = Reader::list(d.values.at("stops"), ',');
        j.destination = d.values.at("destination");
        j.allottedTime = num(d, "time");
        j.group = wholeNum(d, "group");
        j.where = d.where;
        line_.journeys.push_back(j);
    }

    void side(const Directive& d, const std::string& s) const {
        if (s != "left" && s != "right") r_.fail(d.where, "a side is left or right, not '" + s + "'");
    }

    // Unlike LineDef::track this never returns null. The pointer is for immediate use, as a later
    // 'track' directive may reallocate the vector.
    TrackDef* mutableTrack(const Directive& d, const std::string& name) {
        for (TrackDef& t : line_.tracks)
            if (t.name == name) return &t;
        r_.fail(d.where, "no track named '" + name + "'");
    }

    // References that may point forward in the file are checked once everything is read.
    void check() const {
        double length = line_.length();
        if (line_.segments.empty()) r_.fail(line_.where, "the line has no segments");
        auto notTooLong = [&](const std::vector<Segment>& segments, const SourceLocation& at, const std::string& what) {
            double total = 0;
            for (const Segment& s : segments) total += s.length;
            // Written as a negated <= so that a total that is not a number would fail as well.
            // Exactly 100000 u is still allowed.
            if (!(total <= kLongestLine))
                r_.fail(at, what + " is " + std::to_string(total) + " u long; it may be at most " +
                                std::to_string(int(kLongestLine)) + " u");
        };
        notTooLong(line_.segments, line_.where, "the line");
        for (const BranchDef& b : line_.branches) notTooLong(b.segments, b.where, "branch '" + b.name + "'");
        if (line_.tracks.empty()) r_.fail(line_.where, "the line has no tracks");
        auto needTrack = [&](const std::string& name, const SourceLocation& at) {
            if (!line_.track(name)) r_.fail(at, "no track named '" + name + "'");
        };
        // Both ends are included: on a line of 500 u, 0 and 500 are valid places. Branch positions
        // are measured along the main line too.
        auto onLine = [&](double s, const SourceLocation& at) {
            if (s < 0 || s > length)
                r_.fail(at, "chainage " + std::to_string(s) + " lies outside the line (0 to " + std::to_string(length) + ")");
        };
        for (const BranchDef& b : line_.branches) {
            needTrack(b.track, b.where);
            onLine(b.at, b.where);
        }
        for (const StationDef& s : line_.stations) {
            onLine(s.from, s.where);
            onLine(s.to, s.where);
            for (const PlatformDef& p : s.platforms) needTrack(p.track, s.where);
        }
        for (const ItemDef& i : line_.items) {
            needTrack(i.track, i.where);
            onLine(i.at, i.where);
        }
        for (const JourneyDef& j : line_.journeys) {
            needTrack(j.track, j.where);
            for (const std::string& id : j.stops)
                if (!line_.station(id)) r_.fail(j.where, "no station '" + id + "'");
            if (!line_.station(j.destination)) r_.fail(j.where, "no station '" + j.destination + "'");
        }
    }

    Reader r_;
    std::string file_;
    LineDef line_;
    bool sawLine_ = false;
    // Engaged only between 'branch' and 'end'. This is the parser's one nesting state, so branches
    // cannot contain branches.
    std::optional<BranchDef> branch_;
};

}  // namespace

LineDef parseRoute(const std::string& text, const std::string& fileName) {
    Parser p(fileName);
    return p.run(text);
}

// Opened in binary so the bytes reach the parser unchanged on every platform.
LineDef loadRoute(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SourceError(file.string(), 0, "cannot open the route file");
    std::stringstream text;
    text << in.rdbuf();
    return parseRoute(text.str(), file.string());
}

}  // namespace railcab::world
