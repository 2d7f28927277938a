--TEST--
script code the engine calls: methods, functions, properties, nesting
--HOST_ONLY--
the engine stand-in's calls into script code (velmora_test_call_method)
--INI--
velmora_host.test=1
--FILE--
<?php
class Shape {
    protected $kind = 'unset';
    private $secret = 'unset';
    public $label = 'unset';
    function describe() { return "$this->kind/$this->secret/$this->label"; }
    // A script method that itself calls the module, while the engine is
    // inside the call that reached it.
    function measure($rect) { return rect_width($rect) * rect_height($rect); }
}
function join_two($a, $b) { return "$a+$b"; }

echo "-- properties of an engine-made object land in their declared slots\n";
$made = velmora_test_new_object('Shape', ["\0*\0kind" => 'square', "\0Shape\0secret" => 's', 'label' => 'A', 'extra' => 1]);
var_dump($made->describe(), $made->extra);

echo "-- and a PHP object's properties reach the engine\n";
$shape = new Shape;
$shape->label = 'B';
var_dump(velmora_test_call_method($shape, 'describe'));

echo "-- nested calls into the module\n";
var_dump(velmora_test_call_method($shape, 'measure', new_rect(0.0, 0.0, 3.0, 2.0)));

echo "-- script functions and built-in functions\n";
var_dump(velmora_test_call_function('join_two', 'x', 2));
var_dump(velmora_test_call_function('JOIN_TWO', [1], null));
var_dump(velmora_test_call_function('str_repeat', "ab", 3));

echo "-- a function that cannot be called is a warning, a missing method fails silently; both a null result\n";
var_dump(velmora_test_call_function('no_such_function', 1));
var_dump(velmora_test_call_method($shape, 'no_such_method'));

echo "-- an error handler may call the module while the engine warns\n";
set_error_handler(function ($level, $message) {
    printf("handler: %s; a rectangle meanwhile: %.0f\n", $message, rect_width(new_rect(0.0, 0.0, 7.0, 1.0)));
    return true;
});
var_dump(rect_getx1());
restore_error_handler();
--EXPECTF--
-- properties of an engine-made object land in their declared slots
string(10) "square/s/A"
int(1)
-- and a PHP object's properties reach the engine
string(13) "unset/unset/B"
-- nested calls into the module
float(6)
-- script functions and built-in functions
string(3) "x+2"

Warning: Array to string conversion in %s on line 11
string(6) "Array+"
string(6) "ababab"
-- a function that cannot be called is a warning, a missing method fails silently; both a null result

Warning: Invalid callback no_such_function, function 'no_such_function' not found or invalid function name in %s on line %d
NULL
NULL
-- an error handler may call the module while the engine warns
handler: Wrong parameter count for rect_getx1(); a rectangle meanwhile: 7
NULL
