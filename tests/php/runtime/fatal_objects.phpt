--TEST--
objects without a usable "_cPtr" are refused with the type error
--FILE--
<?php
class Holder { protected $_cPtr; function __construct($r) { $this->_cPtr = $r; } }
$holder = new Holder(new_rect(0.0, 0.0, 1.0, 1.0));
echo "a protected _cPtr does not count\n";
rect_getx1($holder);
--EXPECTF--
a protected _cPtr does not count

Fatal error: Type error in argument 1 of Rect_GetX1. Expected SWIGTYPE_p_korvane__PDF__Rect in %s on line 5
