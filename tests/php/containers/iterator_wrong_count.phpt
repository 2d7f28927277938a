--TEST--
an iterator function called with another argument count warns and gives null
--FILE--
<?php
$it = new_uint32iterator();
$cell = uint32iterator_mp_impl_get($it);
$calls = [
    ['uint32iterator_destroy', []],
    ['uint32iterator_next', []],
    ['uint32iterator_current', [$it, 1]],
    ['uint32iterator_hasnext', []],
    ['uint32iterator_mp_impl_set', [$it]],
    ['uint32iterator_mp_impl_get', [$it, $cell]],
];
set_error_handler(function ($level, $message) {
    printf("level %d: %s\n", $level, $message);
    return true;
});
foreach ($calls as list($function, $args)) {
    var_dump($function(...$args));
}
--EXPECT--
level 2: Wrong parameter count for uint32iterator_destroy()
NULL
level 2: Wrong parameter count for uint32iterator_next()
NULL
level 2: Wrong parameter count for uint32iterator_current()
NULL
level 2: Wrong parameter count for uint32iterator_hasnext()
NULL
level 2: Wrong parameter count for uint32iterator_mp_impl_set()
NULL
level 2: Wrong parameter count for uint32iterator_mp_impl_get()
NULL
