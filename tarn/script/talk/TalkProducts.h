#pragma once
// What the talk products share, and the installation of their makers.
#include <cstdint>

class IfController;
class KdMlxResource;

// The display, the products' font size and their text objects' limits.
constexpr float kTalkScreenWidth = 480.0f;
constexpr float kTalkScreenHeight = 272.0f;
constexpr float kTalkFontSize = 14.0f;
constexpr int kTalkTextColumns = 60;
constexpr int kTalkTextLines = 8;

// The interface server's shared model set (its slot 0) once loaded, or null.
KdMlxResource* TalkModelSet();

// Message 16 to the product's owner: release the product of that type, with its value.
void TalkProductClosed(IfController* product, int32_t productType);

// Installs the makers of the caption (3) and the ticker (6) into the managers' factory.
void TalkProductsLink();
