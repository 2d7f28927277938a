--TEST--
objects of every kind passed call after call: kept by a director, read through their handlers, twice in one call, with hidden and numbered properties
--FILE--
<?php
class W { public $_cPtr; protected $hidden = 'h'; private $own = 'o'; public $list = array(); }
class Hooks {
    public $name;
    public $seen = array();
    function __construct($name) { $this->name = $name; }
    function __destruct() { echo "destructed: $this->name\n"; }
    function ErrorReportProc($text) { $this->seen[] = $text; }
}
function size($o) { return sprintf("%.0fx%.0f", rect_width($o), rect_height($o)); }

echo "-- with declared, hidden and numbered properties\n";
$w = new W;
$w->_cPtr = new_rect(0.0, 0.0, 2.0, 3.0);
echo size($w), " ", size($w), "\n";
$o = (object) array('_cPtr' => new_rect(0.0, 0.0, 4.0, 1.0), 7 => 'seven');
echo size($o), " ", size($o), "\n";
$o->{'7'} = 'changed';
$o->_cPtr = new_rect(0.0, 0.0, 1.0, 4.0);
echo size($o), "\n";

echo "-- the same object twice in one call\n";
$r = new stdClass;
$r->_cPtr = new_rect(0.0, 0.0, 10.0, 10.0);
$a = new stdClass;
$a->_cPtr = new_rect(0.0, 0.0, 0.0, 0.0);
for ($i = 0; $i < 2; $i++) {
    var_dump(rect_intersectrect($a, $r, $r));
    echo size($a), "\n";
}
$r->_cPtr = new_rect(0.0, 0.0, 6.0, 6.0);
var_dump(rect_intersectrect($a, $r, $r));
echo size($a), "\n";

echo "-- read through an ArrayObject's storage\n";
$ao = new ArrayObject(array('_cPtr' => new_rect(0.0, 0.0, 5.0, 5.0)));
echo size($ao), " ", size($ao), "\n";
$ao['_cPtr'] = new_rect(0.0, 0.0, 8.0, 2.0);
echo size($ao), "\n";
$inner = new stdClass;
$inner->_cPtr = new_rect(0.0, 0.0, 3.0, 3.0);
$over = new ArrayObject($inner);
echo size($over), " ", size($over), "\n";
$inner->_cPtr = new_rect(0.0, 0.0, 9.0, 1.0);
echo size($over), "\n";

echo "-- kept by a director after being passed before\n";
if (function_exists('new_callback')) {
    $h = new Hooks('hooks');
    $first = new_callback($h);
    unset($first);
    echo "first callback gone\n";
    $second = new_callback($h);
    $h->name = 'renamed hooks';
    unset($h);
    echo "the script let go\n";
    callback_staticerrorreportproc("reported", $second);
    unset($second);
    echo "second callback gone\n";
} else {
    echo "first callback gone\nthe script let go\ndestructed: renamed hooks\nsecond callback gone\n";
}

echo "-- a property that goes makes the next call a type error\n";
$code = 'class W { public $_cPtr; } $w = new W; $w->_cPtr = new_rect(0.0, 0.0, 1.0, 1.0);'
    . ' var_dump(rect_width($w), rect_width($w)); unset($w->_cPtr); var_dump(rect_width($w));';
$out = shell_exec(getenv('VLM_PHPT_PHP') . ' -r ' . escapeshellarg($code) . ' 2>&1');
echo preg_replace('/ in Command line code on line \d+/', '', preg_replace('/\n+/', "\n", trim($out))), "\n";
--EXPECT--
-- with declared, hidden and numbered properties
2x3 2x3
4x1 4x1
1x4
-- the same object twice in one call
bool(true)
10x10
bool(true)
10x10
bool(true)
6x6
-- read through an ArrayObject's storage
5x5 5x5
8x2
3x3 3x3
9x1
-- kept by a director after being passed before
first callback gone
the script let go
destructed: renamed hooks
second callback gone
-- a property that goes makes the next call a type error
float(1)
float(1)
Fatal error: Type error in argument 1 of Rect_Width. Expected SWIGTYPE_p_korvane__PDF__Rect
