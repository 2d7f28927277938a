// korvane::PDF::Annots::Movie: movies, their title and play flag.
#include "Headers/PDF/Annots/Movie.h"

#include "binding/markup/Annots.h"
#include "binding/runtime/Declare.h"

namespace vlm {
using korvane::PDF::Annots::Movie;

namespace {
// The shorter form plays the movie.
void played(Movie& m) { m.SetToBePlayed(); }
}  // namespace

VLM_CLASS(Movie) {
  c.add(view_constructors_or_none<"new_Movie", Movie>());
  c.add(function<"Movie_Create", &Movie::Create>());
  c.add(method<"Movie_GetTitle", &Movie::GetTitle>());
  c.add(method<"Movie_SetTitle", &Movie::SetTitle>());
  c.add(method<"Movie_IsToBePlayed", &Movie::IsToBePlayed>());
  c.add(overloaded<"Movie_SetToBePlayed", SelfFunction<&played>, Method<&Movie::SetToBePlayed>>());
  c.deletes<Movie>();
}

}  // namespace vlm
