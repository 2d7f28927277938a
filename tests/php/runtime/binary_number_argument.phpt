--TEST--
a string argument to a number parameter is read up to its first zero byte, and the variable is left alone
--FILE--
<?php
// A string argument to a number parameter is read as a number up to its
// first non-numeric byte, and the variable is left alone.
$r = new_rect();
$text = "3\0.5";
rect_setx2($r, $text);
var_dump(rect_getx2($r), strlen($text));
--EXPECT--
float(3)
int(4)
