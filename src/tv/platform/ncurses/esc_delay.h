#pragma once

namespace tv {

// Esc alone and the Alt prefix are told apart by the next byte arriving within this time. The library's
// own default of a second makes Esc feel broken; the Alt keys of tmux, screen and xterm arrive as one
// write, so a short wait still joins them.
inline constexpr int kDefaultEscDelayMs = 25;

// The wait after Esc: the ESCDELAY environment variable's milliseconds when it holds a whole number from
// 0 to 10000 (the user's choice, as every curses program honours it), otherwise the default.
int EscDelayMs(const char* environmentValue);

}  // namespace tv
