#include "pacing/screen_anchors.h"

int32_t boardRightX = 0;
int32_t boardTopY = 0;
long double boardPitch = 0;
int32_t trayLeftX = 0;
int32_t trayTopY = 0;
long double trayPiecePitch = 0.0L;
