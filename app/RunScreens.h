#pragma once
// Installs the run's screen into the run scene's factory: the HUD and the effects layer of ui/run.
// The application does it at start; test programs and benchmarks that build runs do it too.

void installRunScreens();
