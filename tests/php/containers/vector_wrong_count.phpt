--TEST--
a vector function called with another argument count warns and gives null
--FILE--
<?php
$v = new_vectorint(2);
$calls = [
    ['vectorint_size', []],
    ['vectorint_capacity', [$v, 1]],
    ['vectorint_reserve', [$v]],
    ['vectorint_clear', []],
    ['vectorint_push', [$v, 1, 2]],
    ['vectorint_is_empty', []],
    ['vectorint_pop', [$v, 0]],
    ['vectorint_get', [$v]],
    ['vectorint_set', [$v, 0]],
];
set_error_handler(function ($level, $message) {
    printf("level %d: %s\n", $level, $message);
    return true;
});
foreach ($calls as list($function, $args)) {
    var_dump($function(...$args));
}
restore_error_handler();
// Nothing was done to the vector.
var_dump(vectorint_size($v), vectorint_get($v, 1));
--EXPECT--
level 2: Wrong parameter count for vectorint_size()
NULL
level 2: Wrong parameter count for vectorint_capacity()
NULL
level 2: Wrong parameter count for vectorint_reserve()
NULL
level 2: Wrong parameter count for vectorint_clear()
NULL
level 2: Wrong parameter count for vectorint_push()
NULL
level 2: Wrong parameter count for vectorint_is_empty()
NULL
level 2: Wrong parameter count for vectorint_pop()
NULL
level 2: Wrong parameter count for vectorint_get()
NULL
level 2: Wrong parameter count for vectorint_set()
NULL
int(2)
int(0)
