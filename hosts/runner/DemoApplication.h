#pragma once
// A small scene of the engine, started with --scene demo.

class SceneRegistry;

void addDemoScene(SceneRegistry& scenes);
