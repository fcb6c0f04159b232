#pragma once
// The development gallery of the widget toolkit, started with --scene gallery.

class SceneRegistry;

void addGalleryScene(SceneRegistry& scenes);
