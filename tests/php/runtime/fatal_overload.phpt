--TEST--
integers where an overload wants floats match no variant
--FILE--
<?php
$r = new_rect(0.0, 0.0, 10.0, 10.0);
echo get_resource_type($r), "\n";
try {
    new_rect(0, 0, 10, 10);
} catch (Throwable $t) {
    echo "a fatal error is not an exception\n";
} finally {
    echo "finally blocks do not run either\n";
}
echo "not reached\n";
--EXPECTF--
_p_korvane__PDF__Rect

Fatal error: No matching function for overloaded 'new_Rect' in %s on line 5
