#include "qrtool/image/cairo_library.h"

#include <cstdlib>

#include "qrtool/base/error_state.h"
#include "qrtool/base/shared_library.h"

namespace {

constexpr const char* kSoname = "libcairo.so.2";

bool bind_all(void* library, CairoLibrary* c) {
  auto bind = [library](const char* name, auto* slot) { return bind_function(library, name, slot); };
  return bind("cairo_image_surface_create", &c->image_surface_create) &&
         bind("cairo_image_surface_create_from_png_stream", &c->image_surface_create_from_png_stream) &&
         bind("cairo_image_surface_get_width", &c->image_surface_get_width) &&
         bind("cairo_image_surface_get_height", &c->image_surface_get_height) &&
         bind("cairo_surface_status", &c->surface_status) &&
         bind("cairo_surface_reference", &c->surface_reference) &&
         bind("cairo_surface_destroy", &c->surface_destroy) &&
         bind("cairo_surface_write_to_png_stream", &c->surface_write_to_png_stream) &&
         bind("cairo_create", &c->create) &&
         bind("cairo_destroy", &c->destroy) &&
         bind("cairo_set_antialias", &c->set_antialias) &&
         bind("cairo_set_source_rgb", &c->set_source_rgb) &&
         bind("cairo_set_source_rgba", &c->set_source_rgba) &&
         bind("cairo_set_source_surface", &c->set_source_surface) &&
         bind("cairo_scale", &c->scale) &&
         bind("cairo_translate", &c->translate) &&
         bind("cairo_rectangle", &c->rectangle) &&
         bind("cairo_fill", &c->fill) &&
         bind("cairo_paint", &c->paint);
}

// Never unloaded: surfaces may outlive any one caller.
const CairoLibrary* loaded() { return load_function_table(kSoname, bind_all); }

}  // namespace

const CairoLibrary* load_cairo() {
  const CairoLibrary* library = loaded();
  if (!library) set_error_message(ERROR_IO, "Cannot load the image library libcairo.so.2. ");
  return library;
}

const CairoLibrary& cairo() {
  const CairoLibrary* library = loaded();
  if (!library) std::abort();  // no surface exists without the library
  return *library;
}
