--TEST--
a wrong argument count is a warning and the result is null
--FILE--
<?php
$r = new_rect(0.0, 0.0, 10.0, 20.0);
var_dump(rect_getx1());
var_dump(rect_getx1($r, 1.0));
var_dump(rect_contains($r, 1.0));
echo "the script goes on\n";

// The warning is a real PHP warning: error handlers see it.
set_error_handler(function ($level, $message) {
    printf("handler: level %d, %s\n", $level, $message);
    return true;
});
var_dump(rect_width());
restore_error_handler();

// An error handler that throws turns the warning into an exception.
set_error_handler(function ($level, $message) { throw new ErrorException($message, 0, $level); });
try {
    rect_height($r, $r);
} catch (ErrorException $e) {
    echo "caught: ", $e->getMessage(), "\n";
}
restore_error_handler();
var_dump(rect_height($r));
--EXPECTF--
Warning: Wrong parameter count for rect_getx1() in %s on line 3
NULL

Warning: Wrong parameter count for rect_getx1() in %s on line 4
NULL

Warning: Wrong parameter count for rect_contains() in %s on line 5
NULL
the script goes on
handler: level 2, Wrong parameter count for rect_width()
NULL
caught: Wrong parameter count for rect_height()
float(20)
