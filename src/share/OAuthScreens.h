#pragma once

// The partners' authorisation pages in the screen registry (tests and the gallery open them).
namespace OAuthScreens {
void registerScreens();
}
