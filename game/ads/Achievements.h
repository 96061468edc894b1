#pragma once
// Achievements — the achievement check the level controller runs at every level start: each achievement whose
// statistics condition holds is reported to the player service, if the player is signed in.
//
// Until a player service is connected the installed one is the stand-in: nobody is signed in, so nothing is
// reported, exactly as for a player who never signs in.
class Achievements {
public:
    virtual ~Achievements() = default;

    virtual void AllAchievementCondition() = 0;

    // The installed implementation (the stand-in when none is).
    static Achievements& current();
    // Installs `achievements` (kept by the caller, who uninstalls it with nullptr before it goes).
    static void install(Achievements* achievements);
};

// The stand-in: no player service, so no one is signed in and nothing is reported.
class NotSignedIn : public Achievements {
public:
    void AllAchievementCondition() override {}
};
