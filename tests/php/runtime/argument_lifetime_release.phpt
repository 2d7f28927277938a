--TEST--
a resource whose last reference goes in the middle of a call is released at once, and an object's changes reach the call
--FILE--
<?php
// A director's script object says when the director goes: its resource's
// release deletes the director, which lets go of the object.
class Hooks {
    public $n;
    public $keep;
    function __construct($n) { $this->n = $n; }
    function __destruct() { echo "hooks {$this->n} gone\n"; }
    function CreateTileProc($channel) { echo "hook {$this->n}: $channel\n"; }
    function ErrorReportProc($message) { echo "hook {$this->n}: $message\n"; }
}
set_error_handler(function ($level, $message) { echo "notice: $message\n"; return true; });

echo "-- dropped from an argument's property by its __toString\n";
class Evil {
    public $cb;
    function __toString() {
        echo "__toString\n";
        $this->cb = null;
        echo "after the drop\n";
        return "payload";
    }
}
$e = new Evil;
$e->cb = new_callback(new Hooks(1));
callback_staticcreatetileproc(new_callback(new Hooks(2)), $e, 1, 2, 3, 4, 5, 6, true, true, 7, false, 1, 2, 3, 4, 5, 6);
echo "after the call\n";

echo "-- dropped from a director's object between calls\n";
$h = new Hooks(3);
$h->keep = new_callback(new Hooks(4));
$cb = new_callback($h);
callback_staticerrorreportproc("called", $cb);
$h->keep = null;
echo "after the drop\n";
unset($h);
$cb = null;
echo "after the director\n";

echo "-- held only by a temporary that an in-place conversion destroys\n";
class Dropper {
    public $cb;
    function __construct() { $this->cb = new_callback(new Hooks(5)); }
    function __destruct() { echo "dropper gone\n"; }
}
$r = new_rect(0.0, 0.0, 1.0, 1.0);
rect_setx1($r, array(new Dropper));
echo "after an array\n";
rect_setx1($r, new Dropper);
echo "after an object\n";

echo "-- what script code does to an argument's object, the call sees\n";
class Swap {
    function __toString() {
        $GLOBALS['m']->_cPtr = new_matrix2d(2.0, 0.0, 0.0, 2.0, 0.0, 0.0);
        return "Key";
    }
}
$m = new stdClass;
$m->_cPtr = new_matrix2d();
$set = new_objset();
$d = objset_createdict($set);
obj_putmatrix($d, new Swap, $m);
$array = obj_get($d, "Key");
echo "stored: ", obj_getnumber(obj_getat(dictiterator_value($array), 0)), "\n";
--EXPECT--
-- dropped from an argument's property by its __toString
__toString
hooks 1 gone
after the drop
hook 2: payload
hooks 2 gone
after the call
-- dropped from a director's object between calls
hook 3: called
hooks 4 gone
after the drop
hooks 3 gone
after the director
-- held only by a temporary that an in-place conversion destroys
dropper gone
hooks 5 gone
after an array
notice: Object of class Dropper could not be converted to double
dropper gone
hooks 5 gone
after an object
-- what script code does to an argument's object, the call sees
stored: 2
