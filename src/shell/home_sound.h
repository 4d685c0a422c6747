#pragma once
// Sound helpers of the home screen and the 2D hub.
//
// Both menus play their clicks (and the hub its music) on the first sound
// source of the loaded scenes. The persistent scene is searched first, so
// once the music player exists (shell/music_script.h) its source is the one
// found, and the sound button then silences music and clicks together in
// every scene. Objects already destroyed this frame are passed over, so a
// second music player that removes itself on arrival is never picked.
#include "platform/audio/audio.h"

namespace vl {

// nullptr when no active sound source exists.
AudioSource* firstSoundSource();

// One click on `source` over whatever it plays. A switched-off source plays
// nothing, so a click never sounds with sounds off.
void playClick(AudioSource* source, const AudioClipPtr& click);

// The "Sound" switch: true unless the player turned sounds off.
bool soundOn();

}  // namespace vl
