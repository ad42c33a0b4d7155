#pragma once

#include "engine/core/Math.h"

namespace pourfall::style {

// The interface's colours and sizes, in canvas units of the 720 x 1280 reference.
inline constexpr engine::Color kInk = engine::Color::FromHex(0x1E1E2A);  // near-black text on light
inline constexpr engine::Color kWhite{1, 1, 1, 1};
inline constexpr engine::Color kBar = engine::Color::FromHex(0x2E2E44, 0.9f);  // the top bar's panel
inline constexpr engine::Color kMovesDisc = engine::Color::FromHex(0x34344C);
inline constexpr engine::Color kMovesRing = engine::Color::FromHex(0xF4F1FA);
inline constexpr engine::Color kCard = engine::Color::FromHex(0xF4F1FA);
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};                          // the board under an end screen
inline constexpr engine::Color kLightDim{0, 0, 0, 0.3f};                     // a board still in play under a card
inline constexpr engine::Color kPrimary = engine::Color::FromHex(0xFFC145);  // filled buttons, ink text
inline constexpr engine::Color kGem = engine::Color::FromHex(0x7FE3F0);
inline constexpr engine::Color kSwitchOff = engine::Color::FromHex(0x5A5A70);  // a switch that is off, white text
inline constexpr engine::Color kDone = engine::Color::FromHex(0x3DDC84);
// Few moves left: a light red that keeps 4.5:1 on the dark disc.
inline constexpr engine::Color kFewMoves = engine::Color::FromHex(0xFF6B5E);

inline constexpr float kTouch = 88;  // minimum touch target
inline constexpr float kButtonHeight = 96;
inline constexpr float kTopBarHeight = 200;
inline constexpr float kTopBarInset = 8;  // bar to the screen's edge
// Where the top bar ends, from the top of the screen: overlays keep below it.
inline constexpr float kTopBarBottom = kTopBarInset + kTopBarHeight;

}  // namespace pourfall::style
