#pragma once

// The two audio switches of the settings.
enum class AudioType {
    Music = 0,
    Sound = 1,
};
