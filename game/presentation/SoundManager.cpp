#include "game/presentation/SoundManager.h"

#include "engine/audio/AudioSource.h"

void SoundManager::playOnce(engine::AudioSource* source) {
    if (source && !source->isPlaying()) source->play();
}

void SoundManager::HornPressedON() {
    if (_hornSound) _hornSound->volume = 1;
    _hornPressed = true;
}

void SoundManager::HornPressedOFF() { _hornPressed = false; }

void SoundManager::PlayCrossingSound() { playOnce(_crossingSound.get()); }

void SoundManager::CrashSound() { playOnce(_crashSound.get()); }

void SoundManager::LevelCompleteSound() { playOnce(_levelCompleteSound.get()); }

void SoundManager::PlayScreatchSound() { playOnce(_breakScratch.get()); }
