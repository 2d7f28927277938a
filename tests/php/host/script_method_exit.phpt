--TEST--
exit in a script method the engine called ends the script normally
--HOST_ONLY--
the engine stand-in's calls into script code (velmora_test_call_method)
--INI--
velmora_host.test=1
--FILE--
<?php
class Hooks {
    function leave() { echo "leaving\n"; exit(3); }
}
register_shutdown_function(function () { echo "shutdown ran\n"; });
velmora_test_call_method(new Hooks, 'leave');
echo "not reached\n";
--EXPECT--
leaving
shutdown ran
