#pragma once
// Where lines sit inside a label's box.

namespace tern {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

}  // namespace tern
