--TEST--
a module fatal error inside a script method the engine called ends the script
--HOST_ONLY--
the engine stand-in's calls into script code (velmora_test_call_method)
--INI--
velmora_host.test=1
--FILE--
<?php
class Hooks {
    function misuse() {
        echo "in the method\n";
        rect_getx1(null);
        echo "not reached in the method\n";
    }
}
velmora_test_call_method(new Hooks, 'misuse');
echo "not reached\n";
--EXPECTF--
in the method

Fatal error: this pointer is NULL in %s on line 5
