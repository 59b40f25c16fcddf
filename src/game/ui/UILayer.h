#pragma once

// The screen layers in drawing order, bottom to top; each is a child of the canvas.
enum class UILayer {
    Background = 0,
    Permanent = 1,
    Normal = 2,
    Topbar = 3,
    Guide = 4,
    Popup = 5,
    Etch = 6,
};

constexpr int kUILayerCount = 7;
const char* UILayerName(UILayer layer);
