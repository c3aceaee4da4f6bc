// brol2, the sprite test: its entry point, callable from the host's main and from tests.
#pragma once

void principal_brol2();
