--TEST--
objects whose public "_cPtr" holds a resource stand for that resource
--FILE--
<?php
// The way wrapper classes hold what the module gave them.
class Rect {
    public $_cPtr;
    function __construct(...$corners) { $this->_cPtr = new_rect(...$corners); }
    function width() { return rect_width($this); }
}
$a = new Rect(0.0, 0.0, 8.0, 6.0);
var_dump($a->width(), rect_height($a));

$plain = new stdClass;
$plain->_cPtr = new_rect(1.0, 1.0, 2.0, 3.0);
var_dump(rect_height($plain));

// Objects and resources mix in one call.
$hit = new_rect();
var_dump(rect_intersectrect($hit, $a, $plain), rect_getx2($hit), rect_gety2($hit));

// The property is read when the call is made.
$plain->_cPtr = $a->_cPtr;
var_dump(rect_width($plain));

// A class without the property, or with something else in it, is refused.
$plain->_cPtr = "not a resource";
rect_width($plain);
--EXPECTF--
float(8)
float(6)
float(2)
bool(true)
float(2)
float(3)
float(8)

Fatal error: Type error in argument 1 of Rect_Width. Expected SWIGTYPE_p_korvane__PDF__Rect in %s on line %d
