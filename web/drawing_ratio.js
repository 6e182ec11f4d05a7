// SDL sizes the canvas by the device's pixel ratio, asked again at every resize. The page
// answers instead (Module.drawingRatio): on a dense phone screen the full ratio draws three
// times the pixels a frame for no picture the eye can tell apart.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = Module.drawingRatio ? Module.drawingRatio() : window.devicePixelRatio;
    return ratio > 0 ? ratio : 1;
  },
});
